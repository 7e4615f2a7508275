// Returned-packaging rows the program makes itself, with the posting rules off meanwhile: a row
// at 0 of one packaging type for a document, and "Ostatní obaly", which adds the types a
// document lacks (its company's and the general ones) to it and those the customer's account
// lacks to the account.
#pragma once

class TDataModule1;

// Appends to DBVraceneObaly a row at 0 of the type DBObaly stands on, for the document DBDoklad
// stands on. A value the fields refuse drops the row and passes on.
void PridejRadekObalu(TDataModule1& dm);

// "Ostatní obaly" for the document DBDoklad stands on. A quantity still being edited is posted
// first, under the rules. DBVraceneObaly ends on the row it stood on, DBObalKonto keeps its
// filter; an error ends the fill, drops a row it left half-filled and passes on.
void DoplnOstatniObaly(TDataModule1& dm);
