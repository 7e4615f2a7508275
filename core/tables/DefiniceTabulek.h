// The definition lists of the seven table files, field by field in creation order, and the
// order in which the data module creates, opens and checks the tables.
#pragma once

#include <vector>

#include "core/tables/Struktura.h"

const std::vector<TStruktura>& StrukturaDBVeskodka();
const std::vector<TStruktura>& StrukturaDBObalKonto();
const std::vector<TStruktura>& StrukturaDBAdresy();
const std::vector<TStruktura>& StrukturaDBDoklad();
const std::vector<TStruktura>& StrukturaDBDoklDPH();
const std::vector<TStruktura>& StrukturaDBObaly();
const std::vector<TStruktura>& StrukturaDBVraceneObaly();
