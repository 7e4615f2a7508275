// Opening a session for one of the three flows (delivery-note download, upload, configuration
// download): connect, then log in. A failure is reported as the flow words it, by one table.
#pragma once

class QWidget;
class TSpojeni;
struct TConnectInfo;

enum class TTokSpojeni { Veskodka, Odeslani, Nastaveni };

enum class TOtevreniSpojeni { Otevreno, SocketNevytvoren, PripojeniSelhalo, PrihlaseniOdmitnuto };

// Connects with the record and logs in. On a failure: the default cursor, the flow's log line,
// then its stop box owned by vlastnik; the failure is returned. Raises what TSpojeni::Pripoj
// raises (a host name that cannot be looked up).
TOtevreniSpojeni OtevriSpojeni(TSpojeni& spojeni, const TConnectInfo& pripojeni, TTokSpojeni tok,
                               QWidget* vlastnik);
