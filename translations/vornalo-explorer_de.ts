<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
    <context>
        <name>Application</name>
        <message>
            <source>The address cannot be opened: %1</source>
            <translation>Die Adresse kann nicht geöffnet werden: %1</translation>
        </message>
        <message>
            <source>A desktop FTP client: explorers for servers and the local disk, a transfer queue, a site book and an editor for remote text files.</source>
            <translation>Ein FTP-Client für den Desktop: Explorer für Server und die lokale Festplatte, eine Warteschlange für Übertragungen, eine Serverliste und ein Editor für Textdateien auf dem Server.</translation>
        </message>
        <message>
            <source>address</source>
            <translation>Adresse</translation>
        </message>
        <message>
            <source>[address]</source>
            <translation>[Adresse]</translation>
        </message>
        <message>
            <source>give one address at most</source>
            <translation>geben Sie höchstens eine Adresse an</translation>
        </message>
        <message>
            <source>the address cannot be opened: %1</source>
            <translation>die Adresse kann nicht geöffnet werden: %1</translation>
        </message>
        <message>
            <source>An ftp://, ftpes://, ftps:// or sftp:// address ([user@]host[:port][/folder]) to open in a remote explorer; the password is asked for, never taken from the address. A running instance opens it.</source>
            <translation>Eine ftp://-, ftpes://-, ftps://- oder sftp://-Adresse ([Benutzer@]Host[:Port][/Ordner]), die in einem Server-Explorer geöffnet wird; das Passwort wird abgefragt, nie aus der Adresse übernommen. Eine bereits laufende Instanz öffnet sie.</translation>
        </message>
    </context>
    <context>
        <name>CarryStatusTexts</name>
        <message>
            <source>%1 KB/s</source>
            <translation>%1 KB/s</translation>
        </message>
    </context>
    <context>
        <name>CertificateQuestion</name>
        <message>
            <source>WARNING: the certificate of %1 has CHANGED since you trusted it. Someone may be reading or changing what you send. Trust the new certificate only if the server's owner told you it changed.

Previous fingerprint: %2

</source>
            <translation>WARNUNG: Das Zertifikat von %1 hat sich GEÄNDERT, seit Sie ihm vertraut haben. Jemand könnte mitlesen oder verändern, was Sie senden. Vertrauen Sie dem neuen Zertifikat nur, wenn der Betreiber des Servers Ihnen die Änderung mitgeteilt hat.

Bisheriger Fingerabdruck: %2

</translation>
        </message>
        <message>
            <source>The certificate of %1 is not trusted by this computer.

</source>
            <translation>Dem Zertifikat von %1 vertraut dieser Computer nicht.

</translation>
        </message>
        <message>
            <source>Reasons: %1

</source>
            <translation>Gründe: %1

</translation>
        </message>
        <message>
            <source>Subject: %1
Issuer: %2
Valid from %3 to %4
Fingerprint: %5</source>
            <translation>Inhaber: %1
Aussteller: %2
Gültig von %3 bis %4
Fingerabdruck: %5</translation>
        </message>
        <message>
            <source>Server Certificate</source>
            <translation>Serverzertifikat</translation>
        </message>
        <message>
            <source>Trust &amp;always</source>
            <translation>&amp;Immer vertrauen</translation>
        </message>
        <message>
            <source>Trust &amp;once</source>
            <translation>&amp;Einmal vertrauen</translation>
        </message>
    </context>
    <context>
        <name>ControlChars</name>
        <message>
            <source>a line break</source>
            <translation>ein Zeilenumbruch</translation>
        </message>
        <message>
            <source>a NUL byte</source>
            <translation>ein NUL-Byte</translation>
        </message>
        <message>
            <source>the name contains a line break</source>
            <translation>der Name enthält einen Zeilenumbruch</translation>
        </message>
        <message>
            <source>the name contains a NUL byte</source>
            <translation>der Name enthält ein NUL-Byte</translation>
        </message>
    </context>
    <context>
        <name>CountText</name>
        <message>
            <source>%1, %2</source>
            <translation>%1, %2</translation>
        </message>
        <message numerus="yes">
            <source>%1 folders</source>
            <translation>
                <numerusform>%1 Ordner</numerusform>
                <numerusform>%1 Ordner</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <source>%1 files</source>
            <translation>
                <numerusform>%1 Datei</numerusform>
                <numerusform>%1 Dateien</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <source>%1 bytes</source>
            <translation>
                <numerusform>%1 Byte</numerusform>
                <numerusform>%1 Bytes</numerusform>
            </translation>
        </message>
    </context>
    <context>
        <name>DesktopColors</name>
        <message>
            <source>Black</source>
            <translation>Schwarz</translation>
        </message>
        <message>
            <source>Maroon</source>
            <translation>Kastanienbraun</translation>
        </message>
        <message>
            <source>Green</source>
            <translation>Grün</translation>
        </message>
        <message>
            <source>Olive</source>
            <translation>Oliv</translation>
        </message>
        <message>
            <source>Navy</source>
            <translation>Marineblau</translation>
        </message>
        <message>
            <source>Purple</source>
            <translation>Violett</translation>
        </message>
        <message>
            <source>Teal</source>
            <translation>Blaugrün</translation>
        </message>
        <message>
            <source>Gray</source>
            <translation>Grau</translation>
        </message>
        <message>
            <source>Silver</source>
            <translation>Silber</translation>
        </message>
        <message>
            <source>Red</source>
            <translation>Rot</translation>
        </message>
        <message>
            <source>Lime</source>
            <translation>Hellgrün</translation>
        </message>
        <message>
            <source>Yellow</source>
            <translation>Gelb</translation>
        </message>
        <message>
            <source>Blue</source>
            <translation>Blau</translation>
        </message>
        <message>
            <source>Fuchsia</source>
            <translation>Fuchsie</translation>
        </message>
        <message>
            <source>Aqua</source>
            <translation>Cyan</translation>
        </message>
        <message>
            <source>White</source>
            <translation>Weiß</translation>
        </message>
        <message>
            <source>Money Green</source>
            <translation>Geldgrün</translation>
        </message>
        <message>
            <source>Sky Blue</source>
            <translation>Himmelblau</translation>
        </message>
        <message>
            <source>Cream</source>
            <translation>Creme</translation>
        </message>
        <message>
            <source>Medium Gray</source>
            <translation>Mittelgrau</translation>
        </message>
        <message>
            <source>Active Caption</source>
            <translation>Aktive Titelleiste</translation>
        </message>
        <message>
            <source>Inactive Caption</source>
            <translation>Inaktive Titelleiste</translation>
        </message>
        <message>
            <source>Window</source>
            <translation>Fenster</translation>
        </message>
        <message>
            <source>Window Text</source>
            <translation>Fenstertext</translation>
        </message>
        <message>
            <source>Highlight</source>
            <translation>Hervorhebung</translation>
        </message>
        <message>
            <source>Button Face</source>
            <translation>Schaltflächenfläche</translation>
        </message>
        <message>
            <source>Button Shadow</source>
            <translation>Schaltflächenschatten</translation>
        </message>
        <message>
            <source>Info Background</source>
            <translation>Info-Hintergrund</translation>
        </message>
    </context>
    <context>
        <name>DesktopServices</name>
        <message>
            <source>Cannot print %1: %2</source>
            <translation>%1 kann nicht gedruckt werden: %2</translation>
        </message>
        <message>
            <source>Cannot start %1.</source>
            <translation>%1 kann nicht gestartet werden.</translation>
        </message>
        <message>
            <source>No terminal emulator found to run %1.</source>
            <translation>Kein Terminalprogramm gefunden, um %1 auszuführen.</translation>
        </message>
        <message>
            <source>Cannot print: the print spooler (lp) is not installed.</source>
            <translation>Drucken nicht möglich: Die Druckwarteschlange (lp) ist nicht installiert.</translation>
        </message>
        <message>
            <source>Cannot open %1.</source>
            <translation>%1 kann nicht geöffnet werden.</translation>
        </message>
        <message>
            <source>Sound file not found: %1</source>
            <translation>Klangdatei nicht gefunden: %1</translation>
        </message>
    </context>
    <context>
        <name>FileZillaSites</name>
        <message>
            <source>The file is not a FileZilla site list.</source>
            <translation>Die Datei ist keine Serverliste von FileZilla.</translation>
        </message>
        <message>
            <source>The file is not valid XML: %1 (line %2, column %3).</source>
            <translation>Die Datei ist kein gültiges XML: %1 (Zeile %2, Spalte %3).</translation>
        </message>
        <message>
            <source>: folders nested more than %1 deep</source>
            <translation>: Ordner, die tiefer als %1 Ebenen verschachtelt sind</translation>
        </message>
        <message>
            <source>Unnamed folder</source>
            <translation>Unbenannter Ordner</translation>
        </message>
        <message>
            <source>Unnamed site</source>
            <translation>Unbenannter Server</translation>
        </message>
        <message>
            <source>%1: the protocol %2 is not known</source>
            <translation>%1: das Protokoll %2 ist unbekannt</translation>
        </message>
        <message>
            <source>%1: the protocol %2 is not supported</source>
            <translation>%1: das Protokoll %2 wird nicht unterstützt</translation>
        </message>
        <message>
            <source>%1: the port %2 is not between 1 and 65535</source>
            <translation>%1: der Port %2 liegt nicht zwischen 1 und 65535</translation>
        </message>
        <message>
            <source>%1: the remote folder could not be read</source>
            <translation>%1: der Ordner auf dem Server konnte nicht gelesen werden</translation>
        </message>
        <message>
            <source>%1: %2</source>
            <translation>%1: %2</translation>
        </message>
        <message>
            <source>%1: the stored password could not be read</source>
            <translation>%1: das gespeicherte Passwort konnte nicht gelesen werden</translation>
        </message>
        <message>
            <source>%1: the password is protected by FileZilla's master password and was left out</source>
            <translation>%1: das Passwort ist durch das Master-Passwort von FileZilla geschützt und wurde nicht übernommen</translation>
        </message>
        <message>
            <source>%1: the key file %2 was left out: the login offers the keys in ~/.ssh and those of the SSH agent</source>
            <translation>%1: die Schlüsseldatei %2 wurde weggelassen: die Anmeldung bietet die Schlüssel in ~/.ssh und die des SSH-Agenten an</translation>
        </message>
    </context>
    <context>
        <name>Highlighters</name>
        <message>
            <source>&amp;ASP</source>
            <translation>&amp;ASP</translation>
        </message>
        <message>
            <source>A&amp;WK Script</source>
            <translation>A&amp;WK-Skript</translation>
        </message>
        <message>
            <source>&amp;C/C++</source>
            <translation>&amp;C/C++</translation>
        </message>
        <message>
            <source>&amp;C#</source>
            <translation>&amp;C#</translation>
        </message>
        <message>
            <source>C&amp;SS</source>
            <translation>C&amp;SS</translation>
        </message>
        <message>
            <source>&amp;Fortran</source>
            <translation>&amp;Fortran</translation>
        </message>
        <message>
            <source>&amp;HTML</source>
            <translation>&amp;HTML</translation>
        </message>
        <message>
            <source>&amp;Java</source>
            <translation>&amp;Java</translation>
        </message>
        <message>
            <source>Ja&amp;va Script</source>
            <translation>Ja&amp;vaScript</translation>
        </message>
        <message>
            <source>&amp;JSP</source>
            <translation>&amp;JSP</translation>
        </message>
        <message>
            <source>Object &amp;Pascal</source>
            <translation>Object &amp;Pascal</translation>
        </message>
        <message>
            <source>&amp;Perl</source>
            <translation>&amp;Perl</translation>
        </message>
        <message>
            <source>&amp;PHP</source>
            <translation>&amp;PHP</translation>
        </message>
        <message>
            <source>Py&amp;thon</source>
            <translation>Py&amp;thon</translation>
        </message>
        <message>
            <source>S&amp;QL (Oracle)</source>
            <translation>S&amp;QL (Oracle)</translation>
        </message>
        <message>
            <source>&amp;Tcl/Tk</source>
            <translation>&amp;Tcl/Tk</translation>
        </message>
        <message>
            <source>&amp;Unix Shell</source>
            <translation>&amp;Unix-Shell</translation>
        </message>
        <message>
            <source>V&amp;B Script</source>
            <translation>V&amp;B-Skript</translation>
        </message>
        <message>
            <source>&amp;XML</source>
            <translation>&amp;XML</translation>
        </message>
        <message>
            <source>&amp;Nothing</source>
            <translation>&amp;Keine</translation>
        </message>
    </context>
    <context>
        <name>ImportedSites</name>
        <message>
            <source>The file %1 does not exist.</source>
            <translation>Die Datei %1 existiert nicht.</translation>
        </message>
        <message>
            <source>%1 is not a regular file.</source>
            <translation>%1 ist keine normale Datei.</translation>
        </message>
        <message>
            <source>The file %1 is too large for a site list (more than %2 MB).</source>
            <translation>Die Datei %1 ist zu groß für eine Serverliste (mehr als %2 MB).</translation>
        </message>
        <message>
            <source>Cannot read %1: %2</source>
            <translation>%1 kann nicht gelesen werden: %2</translation>
        </message>
        <message>
            <source>the name contains a backslash</source>
            <translation>der Name enthält einen Rückstrich</translation>
        </message>
        <message>
            <source>the name contains a control character</source>
            <translation>der Name enthält ein Steuerzeichen</translation>
        </message>
        <message>
            <source>the name is blank</source>
            <translation>der Name ist leer</translation>
        </message>
        <message>
            <source>the site has no host name</source>
            <translation>der Server hat keinen Hostnamen</translation>
        </message>
        <message>
            <source>the host name %1 cannot be used</source>
            <translation>der Hostname %1 kann nicht verwendet werden</translation>
        </message>
        <message>
            <source>the port %1 is not between 1 and 65535</source>
            <translation>der Port %1 liegt nicht zwischen 1 und 65535</translation>
        </message>
        <message>
            <source>%1: the user name was left out: %2</source>
            <translation>%1: der Benutzername wurde nicht übernommen: %2</translation>
        </message>
        <message>
            <source>%1: the password was left out: %2</source>
            <translation>%1: das Passwort wurde nicht übernommen: %2</translation>
        </message>
        <message>
            <source>%1: the remote folder was left out: %2</source>
            <translation>%1: der Ordner auf dem Server wurde nicht übernommen: %2</translation>
        </message>
        <message>
            <source>the name is too long</source>
            <translation>der Name ist zu lang</translation>
        </message>
        <message>
            <source>the host name is too long</source>
            <translation>der Hostname ist zu lang</translation>
        </message>
        <message>
            <source>%1: renamed: %2</source>
            <translation>%1: umbenannt: %2</translation>
        </message>
        <message>
            <source>%1: renamed to %2: the name was taken</source>
            <translation>%1: umbenannt in %2: der Name war schon vergeben</translation>
        </message>
    </context>
    <context>
        <name>InfoDialogParts</name>
        <message>
            <source>General</source>
            <translation>Allgemein</translation>
        </message>
        <message>
            <source>Pages</source>
            <translation>Seiten</translation>
        </message>
        <message>
            <source>&amp;OK</source>
            <translation>&amp;OK</translation>
        </message>
    </context>
    <context>
        <name>LoginFailure</name>
        <message>
            <source>Login canceled</source>
            <translation>Anmeldung abgebrochen</translation>
        </message>
        <message>
            <source>Login aborted</source>
            <translation>Anmeldung abgebrochen</translation>
        </message>
        <message>
            <source>The server requires TLS</source>
            <translation>Der Server verlangt TLS</translation>
        </message>
        <message>
            <source>Login incorrect</source>
            <translation>Falsche Anmeldedaten</translation>
        </message>
        <message>
            <source>Login incorrect: %1</source>
            <translation>Falsche Anmeldedaten: %1</translation>
        </message>
        <message>
            <source>The login failed</source>
            <translation>Die Anmeldung ist fehlgeschlagen</translation>
        </message>
        <message>
            <source>The login failed: %1</source>
            <translation>Die Anmeldung ist fehlgeschlagen: %1</translation>
        </message>
    </context>
    <context>
        <name>PathHelpers</name>
        <message>
            <source>%1 MB</source>
            <translation>%1 MB</translation>
        </message>
        <message>
            <source>%1 KB</source>
            <translation>%1 KB</translation>
        </message>
        <message>
            <source>Unknown</source>
            <translation>Unbekannt</translation>
        </message>
        <message>
            <source>%1 MB Free</source>
            <translation>%1 MB frei</translation>
        </message>
        <message>
            <source>%1 GB Free</source>
            <translation>%1 GB frei</translation>
        </message>
    </context>
    <context>
        <name>RegistryStore</name>
        <message>
            <source>A key name cannot be empty.</source>
            <translation>Ein Schlüsselname darf nicht leer sein.</translation>
        </message>
        <message>
            <source>A name cannot contain a backslash (\).</source>
            <translation>Ein Name darf keinen umgekehrten Schrägstrich (\) enthalten.</translation>
        </message>
        <message>
            <source>A name cannot contain a line break.</source>
            <translation>Ein Name darf keinen Zeilenumbruch enthalten.</translation>
        </message>
    </context>
    <context>
        <name>SessionBusCheck</name>
        <message>
            <source>the session bus does not speak D-Bus.</source>
            <translation>der Sitzungsbus spricht kein D-Bus.</translation>
        </message>
        <message>
            <source>cannot reach the session bus: %1</source>
            <translation>der Sitzungsbus ist nicht erreichbar: %1</translation>
        </message>
        <message>
            <source>the session bus does not answer.</source>
            <translation>der Sitzungsbus antwortet nicht.</translation>
        </message>
    </context>
    <context>
        <name>SiteBookTransfer</name>
        <message>
            <source>The file is not valid JSON: %1 (at byte %2).</source>
            <translation>Die Datei ist kein gültiges JSON: %1 (bei Byte %2).</translation>
        </message>
        <message>
            <source>The file is not a site list of Vornalo Explorer.</source>
            <translation>Die Datei ist keine Serverliste von Vornalo Explorer.</translation>
        </message>
        <message>
            <source>The file does not say which version of the site list it holds.</source>
            <translation>Die Datei gibt nicht an, welche Version der Serverliste sie enthält.</translation>
        </message>
        <message>
            <source>The file was written by a newer version of Vornalo Explorer (site list version %1); this version reads version %2.</source>
            <translation>Die Datei wurde von einer neueren Version von Vornalo Explorer geschrieben (Serverliste Version %1); diese Version liest Version %2.</translation>
        </message>
        <message>
            <source>Unnamed folder</source>
            <translation>Unbenannter Ordner</translation>
        </message>
        <message>
            <source>Unnamed site</source>
            <translation>Unbenannter Server</translation>
        </message>
        <message>
            <source>%1: folders nested more than %2 deep</source>
            <translation>%1: Ordner, die tiefer als %2 Ebenen verschachtelt sind</translation>
        </message>
        <message>
            <source>%1: %2</source>
            <translation>%1: %2</translation>
        </message>
        <message>
            <source>%1: an entry of an unknown kind</source>
            <translation>%1: ein Eintrag unbekannter Art</translation>
        </message>
        <message>
            <source>the port is not between 1 and 65535</source>
            <translation>der Port liegt nicht zwischen 1 und 65535</translation>
        </message>
        <message>
            <source>the encryption setting is not known</source>
            <translation>die Verschlüsselungseinstellung ist unbekannt</translation>
        </message>
        <message>
            <source>%1: the list option was left out: %2</source>
            <translation>%1: die Auflistungsoption wurde nicht übernommen: %2</translation>
        </message>
        <message>
            <source>Cannot write %1: %2</source>
            <translation>%1 kann nicht geschrieben werden: %2</translation>
        </message>
        <message>
            <source>the protocol is not known</source>
            <translation>das Protokoll ist unbekannt</translation>
        </message>
    </context>
    <context>
        <name>TAboutForm</name>
        <message>
            <source>About %1</source>
            <translation>Über %1</translation>
        </message>
        <message>
            <source>Version %1</source>
            <translation>Version %1</translation>
        </message>
        <message>
            <source>&amp;OK</source>
            <translation>&amp;OK</translation>
        </message>
    </context>
    <context>
        <name>TCarrierForm</name>
        <message numerus="yes">
            <source>%Ln unfinished items from the last session are back in the queue. Start the queue (Service &gt; Resume, Ctrl+Shift+R) to carry them.</source>
            <translation>
                <numerusform>%Ln unfertiges Element aus der letzten Sitzung ist wieder in der Warteschlange. Starten Sie die Warteschlange (Dienst &gt; Fortsetzen, Strg+Umschalt+R), um es zu übertragen.</numerusform>
                <numerusform>%Ln unfertige Elemente aus der letzten Sitzung sind wieder in der Warteschlange. Starten Sie die Warteschlange (Dienst &gt; Fortsetzen, Strg+Umschalt+R), um sie zu übertragen.</numerusform>
            </translation>
        </message>
        <message>
            <source>Carrier</source>
            <translation>Übertragungen</translation>
        </message>
        <message>
            <source>&amp;Resume</source>
            <translation>&amp;Fortsetzen</translation>
        </message>
        <message>
            <source>Resume|Resume the queue: start carriers for queued items</source>
            <translation>Fortsetzen|Warteschlange fortsetzen: Übertragungen für die wartenden Elemente starten</translation>
        </message>
        <message>
            <source>&amp;Suspend</source>
            <translation>An&amp;halten</translation>
        </message>
        <message>
            <source>Suspend|Suspend the queue: running items finish, no new one starts</source>
            <translation>Anhalten|Warteschlange anhalten: laufende Elemente werden beendet, kein neues startet</translation>
        </message>
        <message>
            <source>&amp;Abort</source>
            <translation>A&amp;bbrechen</translation>
        </message>
        <message>
            <source>Abort|Abort the selected running items</source>
            <translation>Abbrechen|Die ausgewählten laufenden Elemente abbrechen</translation>
        </message>
        <message>
            <source>Resub&amp;mit</source>
            <translation>&amp;Erneut einreihen</translation>
        </message>
        <message>
            <source>Resubmit|Put the selected failed items back at the end of the queue</source>
            <translation>Erneut einreihen|Die ausgewählten fehlgeschlagenen Elemente wieder ans Ende der Warteschlange stellen</translation>
        </message>
        <message>
            <source>&amp;Hide</source>
            <translation>A&amp;usblenden</translation>
        </message>
        <message>
            <source>Hide|Hide Carrier</source>
            <translation>Ausblenden|Übertragungen ausblenden</translation>
        </message>
        <message>
            <source>&amp;Add...</source>
            <translation>&amp;Hinzufügen...</translation>
        </message>
        <message>
            <source>Add...</source>
            <translation>Hinzufügen...</translation>
        </message>
        <message>
            <source>&amp;Delete</source>
            <translation>&amp;Löschen</translation>
        </message>
        <message>
            <source>Delete|Delete the selected queued and waiting items</source>
            <translation>Löschen|Die ausgewählten eingereihten und wartenden Elemente löschen</translation>
        </message>
        <message>
            <source>&amp;Queue</source>
            <translation>&amp;Warteschlange</translation>
        </message>
        <message>
            <source>Clear Queue|Delete every queued item</source>
            <translation>Warteschlange leeren|Alle eingereihten Elemente löschen</translation>
        </message>
        <message>
            <source>&amp;Success</source>
            <translation>&amp;Erfolgreich</translation>
        </message>
        <message>
            <source>Clear Success|Empty the list of succeeded items</source>
            <translation>Erfolgreiche leeren|Die Liste der erfolgreichen Elemente leeren</translation>
        </message>
        <message>
            <source>&amp;Fail</source>
            <translation>&amp;Fehlgeschlagen</translation>
        </message>
        <message>
            <source>Clear Fail|Delete every failed item</source>
            <translation>Fehlgeschlagene leeren|Alle fehlgeschlagenen Elemente löschen</translation>
        </message>
        <message>
            <source>A&amp;nswer...</source>
            <translation>&amp;Antworten...</translation>
        </message>
        <message>
            <source>Answer|Say what to do with the selected items whose target exists</source>
            <translation>Antworten|Festlegen, was mit den ausgewählten Elementen geschieht, deren Ziel bereits existiert</translation>
        </message>
        <message>
            <source>Queue</source>
            <translation>Warteschlange</translation>
        </message>
        <message>
            <source>Status</source>
            <translation>Status</translation>
        </message>
        <message>
            <source>Success</source>
            <translation>Erfolgreich</translation>
        </message>
        <message>
            <source>Fail</source>
            <translation>Fehlgeschlagen</translation>
        </message>
        <message>
            <source>Waiting</source>
            <translation>Wartend</translation>
        </message>
        <message>
            <source>Queued items</source>
            <translation>Eingereihte Elemente</translation>
        </message>
        <message>
            <source>Running items</source>
            <translation>Laufende Elemente</translation>
        </message>
        <message>
            <source>Succeeded items</source>
            <translation>Erfolgreiche Elemente</translation>
        </message>
        <message>
            <source>Failed items</source>
            <translation>Fehlgeschlagene Elemente</translation>
        </message>
        <message>
            <source>Items waiting for an answer</source>
            <translation>Elemente, die auf eine Antwort warten</translation>
        </message>
        <message>
            <source>The items still to be carried, in their order</source>
            <translation>Die noch zu übertragenden Elemente in ihrer Reihenfolge</translation>
        </message>
        <message>
            <source>The items being carried now, with their progress and the server's last reply</source>
            <translation>Die gerade übertragenen Elemente mit ihrem Fortschritt und der letzten Antwort des Servers</translation>
        </message>
        <message>
            <source>The items carried completely</source>
            <translation>Die vollständig übertragenen Elemente</translation>
        </message>
        <message>
            <source>The items that could not be carried, with the reason</source>
            <translation>Die Elemente, die nicht übertragen werden konnten, mit dem Grund</translation>
        </message>
        <message>
            <source>The items whose target exists; Answer says what to do with them</source>
            <translation>Die Elemente, deren Ziel bereits existiert; „Antworten“ legt fest, was mit ihnen geschieht</translation>
        </message>
        <message>
            <source>Transfer lists</source>
            <translation>Übertragungslisten</translation>
        </message>
        <message>
            <source>&amp;Clear</source>
            <translation>Lee&amp;ren</translation>
        </message>
        <message>
            <source>&amp;Service</source>
            <translation>&amp;Dienst</translation>
        </message>
        <message>
            <source>&amp;Edit</source>
            <translation>&amp;Bearbeiten</translation>
        </message>
        <message>
            <source>Tool Bar</source>
            <translation>Werkzeugleiste</translation>
        </message>
        <message>
            <source>Max Number of Transfer Threads</source>
            <translation>Höchstzahl gleichzeitiger Übertragungen</translation>
        </message>
        <message>
            <source>Max Number of Transfer Thread</source>
            <translation>Höchstzahl gleichzeitiger Übertragungen</translation>
        </message>
        <message>
            <source>Queue status</source>
            <translation>Status der Warteschlange</translation>
        </message>
        <message>
            <source>Totals</source>
            <translation>Summen</translation>
        </message>
        <message>
            <source>When the &amp;Target Exists</source>
            <translation>Wenn das &amp;Ziel bereits existiert</translation>
        </message>
        <message>
            <source>&amp;Ask</source>
            <comment>when the target exists</comment>
            <translation>&amp;Fragen</translation>
        </message>
        <message>
            <source>&amp;Overwrite</source>
            <comment>when the target exists</comment>
            <translation>Ü&amp;berschreiben</translation>
        </message>
        <message>
            <source>Overwrite if &amp;newer</source>
            <comment>when the target exists</comment>
            <translation>Überschreiben, wenn &amp;neuer</translation>
        </message>
        <message>
            <source>Overwrite if si&amp;ze differs</source>
            <comment>when the target exists</comment>
            <translation>Überschreiben, wenn &amp;Größe abweicht</translation>
        </message>
        <message>
            <source>&amp;Resume</source>
            <comment>when the target exists</comment>
            <translation>Fo&amp;rtsetzen</translation>
        </message>
        <message>
            <source>Re&amp;name</source>
            <comment>when the target exists</comment>
            <translation>&amp;Umbenennen</translation>
        </message>
        <message>
            <source>&amp;Skip</source>
            <comment>when the target exists</comment>
            <translation>&amp;Überspringen</translation>
        </message>
        <message>
            <source>&amp;Fail</source>
            <comment>when the target exists</comment>
            <translation>Fehl&amp;schlagen lassen</translation>
        </message>
        <message>
            <source>%1|When the target of a queued file exists: %2</source>
            <translation>%1|Wenn das Ziel einer Datei in der Warteschlange bereits existiert: %2</translation>
        </message>
        <message>
            <source>Password</source>
            <translation>Passwort</translation>
        </message>
        <message>
            <source>%1@%2:%3 asks for a password. Queued items from the last session have none, as the queue never stores passwords; this one is kept until the program ends.</source>
            <translation>%1@%2:%3 verlangt ein Passwort. Elemente aus der letzten Sitzung haben keines, da die Warteschlange nie Passwörter speichert; dieses wird behalten, bis das Programm endet.</translation>
        </message>
        <message>
            <source>Waiting (%1)</source>
            <translation>Wartend (%1)</translation>
        </message>
    </context>
    <context>
        <name>TCarrierListModel</name>
        <message>
            <source>File Name</source>
            <translation>Dateiname</translation>
        </message>
        <message>
            <source>Source</source>
            <translation>Quelle</translation>
        </message>
        <message>
            <source>Destination</source>
            <translation>Ziel</translation>
        </message>
        <message>
            <source>Command</source>
            <translation>Befehl</translation>
        </message>
        <message>
            <source>Size</source>
            <translation>Größe</translation>
        </message>
        <message>
            <source>Type</source>
            <translation>Typ</translation>
        </message>
        <message>
            <source>Transfer Type</source>
            <translation>Übertragungsart</translation>
        </message>
        <message>
            <source>Resuming</source>
            <translation>Fortsetzen</translation>
        </message>
        <message>
            <source>Position</source>
            <translation>Position</translation>
        </message>
        <message>
            <source>Transfer Rate</source>
            <translation>Übertragungsrate</translation>
        </message>
        <message>
            <source>Time Left</source>
            <translation>Restzeit</translation>
        </message>
        <message>
            <source>Done</source>
            <translation>Erledigt</translation>
        </message>
        <message>
            <source>Response</source>
            <translation>Antwort</translation>
        </message>
        <message>
            <source>Error Message</source>
            <translation>Fehlermeldung</translation>
        </message>
        <message>
            <source>Existing Target</source>
            <translation>Vorhandenes Ziel</translation>
        </message>
        <message>
            <source>Status</source>
            <translation>Status</translation>
        </message>
        <message>
            <source>Needs an answer</source>
            <translation>Braucht eine Antwort</translation>
        </message>
    </context>
    <context>
        <name>TCarrierQueue</name>
        <message numerus="yes">
            <source>%Ln items queued</source>
            <translation>
                <numerusform>%Ln Element in der Warteschlange</numerusform>
                <numerusform>%Ln Elemente in der Warteschlange</numerusform>
            </translation>
        </message>
        <message>
            <source>%1%2: canceled</source>
            <translation>%1%2: abgebrochen</translation>
        </message>
        <message>
            <source>%1%2: not tried: the login was rejected for an earlier item (%3)</source>
            <translation>%1%2: nicht versucht: die Anmeldung wurde für ein früheres Element abgelehnt (%3)</translation>
        </message>
        <message>
            <source>%1, %2 waiting</source>
            <translation>%1, %2 wartend</translation>
        </message>
        <message>
            <source>retry aborted</source>
            <translation>Wiederholung abgebrochen</translation>
        </message>
        <message>
            <source>after %1 tries</source>
            <translation>nach %1 Versuchen</translation>
        </message>
        <message>
            <source>%1 (%2)</source>
            <translation>%1 (%2)</translation>
        </message>
        <message>
            <source>; </source>
            <translation>; </translation>
        </message>
    </context>
    <context>
        <name>TCarrierTotals</name>
        <message numerus="yes">
            <source>Total: %1 / %2 items done</source>
            <translation>
                <numerusform>Gesamt: %1 / %2 Element erledigt</numerusform>
                <numerusform>Gesamt: %1 / %2 Elemente erledigt</numerusform>
            </translation>
        </message>
        <message>
            <source>%1, %2 failed</source>
            <translation>%1, %2 fehlgeschlagen</translation>
        </message>
        <message>
            <source>%1, %2 / %3</source>
            <translation>%1, %2 / %3</translation>
        </message>
        <message>
            <source>%1, %2/s</source>
            <translation>%1, %2/s</translation>
        </message>
        <message>
            <source>%1, %2 left</source>
            <translation>%1, noch %2</translation>
        </message>
    </context>
    <context>
        <name>TChangePermForm</name>
        <message>
            <source>Change Permission</source>
            <translation>Berechtigungen ändern</translation>
        </message>
        <message>
            <source>Yo&amp;u</source>
            <translation>&amp;Eigentümer</translation>
        </message>
        <message>
            <source>&amp;Group</source>
            <translation>&amp;Gruppe</translation>
        </message>
        <message>
            <source>&amp;Other</source>
            <translation>A&amp;ndere</translation>
        </message>
        <message>
            <source>Readable</source>
            <translation>Lesen</translation>
        </message>
        <message>
            <source>Writable</source>
            <translation>Schreiben</translation>
        </message>
        <message>
            <source>Executable</source>
            <translation>Ausführen</translation>
        </message>
        <message>
            <source>%1 digit</source>
            <extracomment>%1 is the group ("You", "Group", "Other") without its access key</extracomment>
            <translation>Ziffer für %1</translation>
        </message>
        <message>
            <source>The octal digit of the three boxes above (0 to 7)</source>
            <translation>Die Oktalziffer der drei Felder darüber (0 bis 7)</translation>
        </message>
        <message>
            <source>Ad&amp;vanced</source>
            <translation>Er&amp;weitert</translation>
        </message>
        <message>
            <source>Use &amp;String Permission Instead</source>
            <translation>Berechtigung stattdessen als &amp;Text angeben</translation>
        </message>
        <message>
            <source>&amp;Recursive Changing</source>
            <translation>&amp;Rekursiv ändern</translation>
        </message>
        <message>
            <source>String &amp;Permission(e.g. "a+r"):</source>
            <translation>&amp;Berechtigung als Text (z. B. "a+r"):</translation>
        </message>
        <message>
            <source>&amp;OK</source>
            <translation>&amp;OK</translation>
        </message>
        <message>
            <source>&amp;Cancel</source>
            <translation>&amp;Abbrechen</translation>
        </message>
    </context>
    <context>
        <name>TColorPicker</name>
        <message>
            <source>Custom...</source>
            <translation>Benutzerdefiniert...</translation>
        </message>
    </context>
    <context>
        <name>TCompareLegend</name>
        <message>
            <source>Compare legend</source>
            <translation>Legende des Vergleichs</translation>
        </message>
    </context>
    <context>
        <name>TCompareMarks</name>
        <message>
            <source>Only on this computer</source>
            <translation>Nur auf diesem Computer</translation>
        </message>
        <message>
            <source>Only on the server</source>
            <translation>Nur auf dem Server</translation>
        </message>
        <message>
            <source>Newer on this computer</source>
            <translation>Neuer auf diesem Computer</translation>
        </message>
        <message>
            <source>Newer on the server</source>
            <translation>Neuer auf dem Server</translation>
        </message>
        <message>
            <source>Different size</source>
            <translation>Unterschiedliche Größe</translation>
        </message>
        <message>
            <source>A folder on one side, a file on the other</source>
            <translation>Auf einer Seite ein Ordner, auf der anderen eine Datei</translation>
        </message>
    </context>
    <context>
        <name>TConnectFailure</name>
        <message>
            <source>Host not found: %1</source>
            <translation>Host nicht gefunden: %1</translation>
        </message>
        <message>
            <source>Connection refused by %1</source>
            <translation>Verbindung von %1 abgelehnt</translation>
        </message>
        <message>
            <source>No reply from %1 in %2 s</source>
            <translation>Keine Antwort von %1 innerhalb von %2 s</translation>
        </message>
        <message>
            <source>The connection was closed by %1</source>
            <translation>Die Verbindung wurde von %1 geschlossen</translation>
        </message>
        <message>
            <source>Cannot connect to %1: %2</source>
            <translation>Verbindung zu %1 nicht möglich: %2</translation>
        </message>
        <message>
            <source>No answer when looking up %1 in %2 s</source>
            <translation>Keine Antwort bei der Namensauflösung von %1 in %2 s</translation>
        </message>
    </context>
    <context>
        <name>TEditFileContent</name>
        <message>
            <source>Cannot read %1: %2</source>
            <translation>%1 kann nicht gelesen werden: %2</translation>
        </message>
        <message>
            <source>%1 is too large to edit (%2 MB; the limit is %3 MB).</source>
            <translation>%1 ist zu groß zum Bearbeiten (%2 MB; die Grenze liegt bei %3 MB).</translation>
        </message>
        <message>
            <source>Cannot write %1: %2</source>
            <translation>%1 kann nicht geschrieben werden: %2</translation>
        </message>
    </context>
    <context>
        <name>TEditorOptionsForm</name>
        <message>
            <source>Editor Options</source>
            <translation>Editoreinstellungen</translation>
        </message>
        <message>
            <source>Indent with &amp;tabs</source>
            <translation>Mit &amp;Tabulatoren einrücken</translation>
        </message>
        <message>
            <source>&amp;Auto indent</source>
            <translation>&amp;Automatisch einrücken</translation>
        </message>
        <message>
            <source>Show line &amp;numbers</source>
            <translation>&amp;Zeilennummern anzeigen</translation>
        </message>
        <message>
            <source>Show white &amp;space</source>
            <translation>&amp;Leerraum anzeigen</translation>
        </message>
        <message>
            <source>Indentation &amp;guides</source>
            <translation>&amp;Einrückungslinien</translation>
        </message>
        <message>
            <source>Highlight the &amp;caret line</source>
            <translation>Aktuelle Zeile &amp;hervorheben</translation>
        </message>
        <message>
            <source>Tab &amp;width:</source>
            <translation>Tabulator&amp;breite:</translation>
        </message>
    </context>
    <context>
        <name>TEditorSearchForm</name>
        <message>
            <source>Replace</source>
            <translation>Ersetzen</translation>
        </message>
        <message>
            <source>Find</source>
            <translation>Suchen</translation>
        </message>
        <message>
            <source>Fi&amp;nd what:</source>
            <translation>Suchen &amp;nach:</translation>
        </message>
        <message>
            <source>Re&amp;place with:</source>
            <translation>Ersetzen &amp;durch:</translation>
        </message>
        <message>
            <source>Match &amp;case</source>
            <translation>Groß-/Klein&amp;schreibung beachten</translation>
        </message>
        <message>
            <source>&amp;Whole words only</source>
            <translation>Nur &amp;ganze Wörter</translation>
        </message>
        <message>
            <source>Search &amp;backward</source>
            <translation>&amp;Rückwärts suchen</translation>
        </message>
        <message>
            <source>&amp;Find Next</source>
            <translation>&amp;Weitersuchen</translation>
        </message>
        <message>
            <source>&amp;Replace</source>
            <translation>&amp;Ersetzen</translation>
        </message>
        <message>
            <source>Replace &amp;All</source>
            <translation>&amp;Alle ersetzen</translation>
        </message>
    </context>
    <context>
        <name>TExplorerPairing</name>
        <message>
            <source>Open a remote explorer to compare or browse with.</source>
            <translation>Öffnen Sie einen Server-Explorer, um damit zu vergleichen oder synchron zu navigieren.</translation>
        </message>
        <message>
            <source>Synchronized browsing needs a folder shown in both explorers.</source>
            <translation>Synchrones Navigieren braucht in beiden Explorern einen angezeigten Ordner.</translation>
        </message>
        <message>
            <source>Comparing...</source>
            <translation>Vergleich läuft...</translation>
        </message>
        <message>
            <source>Not told newer or older (the server lists no exact time): %1</source>
            <translation>Nicht als neuer oder älter erkennbar (der Server listet keine genaue Zeit): %1</translation>
        </message>
        <message>
            <source>Synchronized browsing ended: %1 is above the folder it was tied at.</source>
            <translation>Synchrones Navigieren beendet: %1 liegt über dem Ordner, an dem es begonnen hat.</translation>
        </message>
        <message>
            <source>Synchronized browsing ended: %1 could not be shown.</source>
            <translation>Synchrones Navigieren beendet: %1 konnte nicht angezeigt werden.</translation>
        </message>
        <message>
            <source>The folder "%1" does not exist on this computer. Create it, or leave synchronized browsing?</source>
            <translation>Der Ordner „%1“ existiert auf diesem Computer nicht. Möchten Sie ihn erstellen oder das synchrone Navigieren beenden?</translation>
        </message>
        <message>
            <source>The folder "%1" does not exist on the server. Create it, or leave synchronized browsing?</source>
            <translation>Der Ordner „%1“ existiert auf dem Server nicht. Möchten Sie ihn erstellen oder das synchrone Navigieren beenden?</translation>
        </message>
        <message>
            <source>Synchronized Browsing</source>
            <translation>Synchron navigieren</translation>
        </message>
        <message>
            <source>Create &amp;Folder</source>
            <translation>Ordner &amp;erstellen</translation>
        </message>
        <message>
            <source>&amp;Leave Synchronized Browsing</source>
            <translation>Synchrones Navigieren &amp;beenden</translation>
        </message>
        <message>
            <source>Synchronized browsing ended.</source>
            <translation>Synchrones Navigieren beendet.</translation>
        </message>
        <message>
            <source>Exact file times cannot be asked: %1</source>
            <translation>Genaue Dateizeiten können nicht abgefragt werden: %1</translation>
        </message>
        <message>
            <source>Asking the server for exact file times: %1 left</source>
            <translation>Genaue Dateizeiten werden beim Server abgefragt: noch %1</translation>
        </message>
    </context>
    <context>
        <name>TFTPCarrierThread</name>
        <message>
            <source>%1: %2; not carried</source>
            <translation>%1: %2; nicht übertragen</translation>
        </message>
        <message>
            <source>Login failed: the item has no user name for %1</source>
            <translation>Anmeldung fehlgeschlagen: das Element hat keinen Benutzernamen für %1</translation>
        </message>
        <message>
            <source>Login failed: %1 asks a password for %2 and the item has none (the stored queue keeps no passwords)</source>
            <translation>Anmeldung fehlgeschlagen: %1 verlangt ein Passwort für %2 und das Element hat keines (die gespeicherte Warteschlange speichert keine Passwörter)</translation>
        </message>
        <message>
            <source>%1: target exists%2</source>
            <translation>%1: Ziel existiert bereits%2</translation>
        </message>
        <message>
            <source>%1: canceled</source>
            <translation>%1: abgebrochen</translation>
        </message>
        <message>
            <source>[%1]: the connection closed</source>
            <translation>[%1]: die Verbindung wurde geschlossen</translation>
        </message>
        <message>
            <source>%1: failed</source>
            <translation>%1: fehlgeschlagen</translation>
        </message>
        <message>
            <source>%1: %2</source>
            <translation>%1: %2</translation>
        </message>
        <message>
            <source>%1: a folder of that name is in the way</source>
            <translation>%1: ein Ordner dieses Namens steht im Weg</translation>
        </message>
        <message>
            <source>[%1]: the connection closed during the transfer.</source>
            <translation>[%1]: die Verbindung wurde während der Übertragung geschlossen.</translation>
        </message>
        <message>
            <source>cannot create folder %1</source>
            <translation>Ordner %1 kann nicht erstellt werden</translation>
        </message>
        <message>
            <source>%1: cannot read the folder</source>
            <translation>%1: der Ordner kann nicht gelesen werden</translation>
        </message>
        <message>
            <source>%1: broken link; not carried</source>
            <translation>%1: defekte Verknüpfung; nicht übertragen</translation>
        </message>
        <message>
            <source>%1: not a regular file; not carried</source>
            <translation>%1: keine reguläre Datei; nicht übertragen</translation>
        </message>
        <message>
            <source>Login failed: %1 asks &quot;%2&quot;, which a queued item cannot answer</source>
            <translation>Anmeldung fehlgeschlagen: %1 fragt „%2“, was ein Eintrag der Warteschlange nicht beantworten kann</translation>
        </message>
        <message>
            <source>transfer incomplete: %1 holds %2 of %3 bytes</source>
            <translation>Übertragung unvollständig: %1 enthält %2 von %3 Bytes</translation>
        </message>
    </context>
    <context>
        <name>TFTPCarryItem</name>
        <message>
            <source>Binary</source>
            <translation>Binär</translation>
        </message>
        <message>
            <source>Auto</source>
            <translation>Automatisch</translation>
        </message>
        <message>
            <source>Carry</source>
            <translation>Übertragen</translation>
        </message>
        <message>
            <source>Explore</source>
            <translation>Durchsuchen</translation>
        </message>
        <message>
            <source>Yes</source>
            <translation>Ja</translation>
        </message>
        <message>
            <source>No</source>
            <translation>Nein</translation>
        </message>
    </context>
    <context>
        <name>TFileListModel</name>
        <message>
            <source>Name</source>
            <translation>Name</translation>
        </message>
        <message>
            <source>Size</source>
            <translation>Größe</translation>
        </message>
        <message>
            <source>Type</source>
            <translation>Typ</translation>
        </message>
        <message>
            <source>Modified</source>
            <translation>Geändert</translation>
        </message>
        <message>
            <source>Permission</source>
            <translation>Berechtigungen</translation>
        </message>
        <message numerus="yes">
            <source>%n bytes</source>
            <translation>
                <numerusform>%n Byte</numerusform>
                <numerusform>%n Bytes</numerusform>
            </translation>
        </message>
        <message>
            <source>  Files [%1][%2]</source>
            <translation>  Dateien [%1][%2]</translation>
        </message>
    </context>
    <context>
        <name>TFileListView</name>
        <message>
            <source>File list</source>
            <translation>Dateiliste</translation>
        </message>
        <message>
            <source>The files and folders of the folder shown</source>
            <translation>Die Dateien und Ordner des angezeigten Ordners</translation>
        </message>
    </context>
    <context>
        <name>TFileSelectionStatus</name>
        <message>
            <source>%1 selected, %2</source>
            <translation>%1 ausgewählt, %2</translation>
        </message>
    </context>
    <context>
        <name>TFolderTreeModel</name>
        <message>
            <source>  Folders [%1]</source>
            <translation>  Ordner [%1]</translation>
        </message>
        <message>
            <source>%1
Waiting to list: the connection is busy</source>
            <translation>%1
Wartet auf das Auflisten: Die Verbindung ist belegt</translation>
        </message>
        <message>
            <source>%1
Listing...</source>
            <translation>%1
Wird aufgelistet ...</translation>
        </message>
    </context>
    <context>
        <name>TFontChooser</name>
        <message>
            <source>Font</source>
            <translation>Schriftart</translation>
        </message>
        <message>
            <source>AaBbYyZz 0123</source>
            <translation>AaBbÄäÖöÜüß 0123</translation>
        </message>
        <message>
            <source>&amp;Font:</source>
            <translation>&amp;Schriftart:</translation>
        </message>
        <message>
            <source>&amp;Size:</source>
            <translation>&amp;Größe:</translation>
        </message>
    </context>
    <context>
        <name>TFtpRawListForm</name>
        <message>
            <source>FTP Raw Listing</source>
            <translation>FTP-Rohauflistung</translation>
        </message>
        <message>
            <source>Raw listing</source>
            <translation>Rohauflistung</translation>
        </message>
        <message>
            <source>The lines of the folder's listing as the server sent them</source>
            <translation>Die Zeilen der Ordnerauflistung, wie der Server sie gesendet hat</translation>
        </message>
    </context>
    <context>
        <name>TGlobalOptionsForm</name>
        <message>
            <source>Global Options</source>
            <translation>Globale Einstellungen</translation>
        </message>
        <message>
            <source>&amp;Appearance</source>
            <translation>&amp;Darstellung</translation>
        </message>
        <message>
            <source>Fonts</source>
            <translation>Schriftarten</translation>
        </message>
        <message>
            <source>Use the &amp;desktop's font</source>
            <translation>Schriftart der Arbeits&amp;umgebung verwenden</translation>
        </message>
        <message>
            <source>Every window takes the font of the desktop's settings; turn it off to choose a face and size for this program</source>
            <translation>Jedes Fenster verwendet die Schriftart aus den Einstellungen der Arbeitsumgebung; schalten Sie dies aus, um Schriftart und Größe für dieses Programm zu wählen</translation>
        </message>
        <message>
            <source>&amp;Settings...</source>
            <translation>&amp;Einstellungen...</translation>
        </message>
        <message>
            <source>All &amp;Windows:</source>
            <translation>A&amp;lle Fenster:</translation>
        </message>
        <message>
            <source>Colors</source>
            <translation>Farben</translation>
        </message>
        <message>
            <source>Act&amp;ive Bar Color:</source>
            <translation>Farbe der a&amp;ktiven Leiste:</translation>
        </message>
        <message>
            <source>I&amp;nactive Bar Color:</source>
            <translation>Farbe der i&amp;naktiven Leiste:</translation>
        </message>
        <message>
            <source>&amp;FTP</source>
            <translation>&amp;FTP</translation>
        </message>
        <message>
            <source>Authentication</source>
            <translation>Authentifizierung</translation>
        </message>
        <message>
            <source>E-&amp;mail for Anonymous Login Password:</source>
            <translation>E-&amp;Mail-Adresse als Passwort für anonyme Anmeldung:</translation>
        </message>
        <message>
            <source>Transfer</source>
            <translation>Übertragung</translation>
        </message>
        <message>
            <source>Browse...</source>
            <translation>Durchsuchen...</translation>
        </message>
        <message>
            <source>Browse for the temporary download folder</source>
            <translation>Temporären Download-Ordner auswählen</translation>
        </message>
        <message>
            <source>ASC&amp;II File Extensions:</source>
            <translation>Dateiendungen für AS&amp;CII:</translation>
        </message>
        <message>
            <source>Tem&amp;porary Download Folder:</source>
            <translation>Tem&amp;porärer Download-Ordner:</translation>
        </message>
        <message>
            <source>When the target &amp;exists:</source>
            <translation>Wenn das Ziel &amp;existiert:</translation>
        </message>
        <message>
            <source>&amp;Verify each binary transfer by checksum where the server offers one</source>
            <translation>Jede binäre Übertragung per Prüfsumme &amp;verifizieren, wo der Server eine anbietet</translation>
        </message>
        <message>
            <source>After each binary download or upload, asks the server for the file's checksum (HASH, XSHA256 or XMD5) and compares it with the local file's. Costs the server a read of the whole file.</source>
            <translation>Fragt nach jedem binären Herunter- oder Hochladen den Server nach der Prüfsumme der Datei (HASH, XSHA256 oder XMD5) und vergleicht sie mit der der lokalen Datei. Kostet den Server das Lesen der ganzen Datei.</translation>
        </message>
        <message>
            <source>0 = none</source>
            <translation>0 = keine</translation>
        </message>
        <message>
            <source>How often the queue tries an item again after a failure that may pass (a time-out, a cut connection, a busy server), after 2, 5, 15 seconds and longer. A refusal such as 550 fails at once.</source>
            <translation>Wie oft die Warteschlange ein Element nach einem vorübergehenden Fehler (Zeitüberschreitung, unterbrochene Verbindung, ausgelasteter Server) erneut versucht, nach 2, 5, 15 Sekunden und länger. Eine Ablehnung wie 550 schlägt sofort fehl.</translation>
        </message>
        <message>
            <source>Retries of a failed &amp;queue item:</source>
            <translation>Wieder&amp;holungen eines fehlgeschlagenen Elements der Warteschlange:</translation>
        </message>
        <message>
            <source> KiB/s</source>
            <translation> KiB/s</translation>
        </message>
        <message>
            <source>0 = no limit</source>
            <translation>0 = keine Begrenzung</translation>
        </message>
        <message>
            <source>How many KiB a second the transfer queue carries, all its connections together; applies at once to running transfers. Server-to-server copies, the explorers' own transfers and the command line are not limited.</source>
            <translation>Wie viele KiB pro Sekunde die Übertragungswarteschlange über alle ihre Verbindungen zusammen überträgt; gilt sofort auch für laufende Übertragungen. Kopien von Server zu Server, die eigenen Übertragungen der Explorer und die Befehlszeile werden nicht begrenzt.</translation>
        </message>
        <message>
            <source>&amp;Speed limit of the queue:</source>
            <translation>Geschwindigkeitsbegrenzung der Warte&amp;schlange:</translation>
        </message>
        <message>
            <source>Connection</source>
            <translation>Verbindung</translation>
        </message>
        <message>
            <source>Seconds without any data from a server before a request gives up</source>
            <translation>Sekunden ohne Daten vom Server, bevor eine Anfrage aufgibt</translation>
        </message>
        <message>
            <source>Timeo&amp;ut (seconds):</source>
            <translation>Zeitlim&amp;it (Sekunden):</translation>
        </message>
        <message>
            <source> MiB</source>
            <translation> MiB</translation>
        </message>
        <message>
            <source>A folder listing larger than this fails instead of filling the memory</source>
            <translation>Eine größere Ordnerauflistung schlägt fehl, statt den Speicher zu füllen</translation>
        </message>
        <message>
            <source>Largest folder &amp;listing:</source>
            <translation>Größte Ordnerauf&amp;listung:</translation>
        </message>
        <message>
            <source> s</source>
            <translation> s</translation>
        </message>
        <message>
            <source>Off</source>
            <translation>Aus</translation>
        </message>
        <message>
            <source>An explorer idle this long sends NOOP, so that the server does not close the connection; 0 turns it off</source>
            <translation>Ein Explorer, der so lange untätig ist, sendet NOOP, damit der Server die Verbindung nicht schließt; 0 schaltet dies aus</translation>
        </message>
        <message>
            <source>&amp;Keep idle connections alive every:</source>
            <translation>Ruhende Verbindungen aufrechterhal&amp;ten alle:</translation>
        </message>
        <message>
            <source>&amp;Write each connection's log to a file</source>
            <translation>Protokoll jeder Verbindung in eine Datei schrei&amp;ben</translation>
        </message>
        <message>
            <source>One file per connection in %1 (passwords are not written)</source>
            <translation>Eine Datei je Verbindung in %1 (Passwörter werden nicht geschrieben)</translation>
        </message>
        <message>
            <source>Check for a &amp;new version at start</source>
            <translation>Beim Start nach einer &amp;neuen Version suchen</translation>
        </message>
        <message>
            <source>Feed&amp;back</source>
            <translation>&amp;Rückmeldung</translation>
        </message>
        <message>
            <source>Sounds</source>
            <translation>Klänge</translation>
        </message>
        <message>
            <source>Browse for the sound: %1</source>
            <translation>Klang auswählen: %1</translation>
        </message>
        <message>
            <source>Play the sound: %1</source>
            <translation>Klang abspielen: %1</translation>
        </message>
        <message>
            <source>Play</source>
            <translation>Abspielen</translation>
        </message>
        <message>
            <source>When &amp;Logged in:</source>
            <translation>Nach der An&amp;meldung:</translation>
        </message>
        <message>
            <source>When &amp;Error Occurred:</source>
            <translation>Bei einem Fe&amp;hler:</translation>
        </message>
        <message>
            <source>When T&amp;ransfer Done:</source>
            <translation>Nach einer &amp;Übertragung:</translation>
        </message>
        <message>
            <source>&amp;Tools</source>
            <translation>&amp;Werkzeuge</translation>
        </message>
        <message>
            <source>Applications</source>
            <translation>Anwendungen</translation>
        </message>
        <message>
            <source>Browse for the program: %1</source>
            <translation>Programm auswählen: %1</translation>
        </message>
        <message>
            <source>&amp;Ping:</source>
            <translation>&amp;Ping:</translation>
        </message>
        <message>
            <source>T&amp;elnet:</source>
            <translation>T&amp;elnet:</translation>
        </message>
        <message>
            <source>Pro&amp;xy</source>
            <translation>Pro&amp;xy</translation>
        </message>
        <message>
            <source>FTP Proxy</source>
            <translation>FTP-Proxy</translation>
        </message>
        <message>
            <source>None</source>
            <translation>Keiner</translation>
        </message>
        <message>
            <source>User with no login</source>
            <translation>Benutzer ohne Anmeldung</translation>
        </message>
        <message>
            <source>T&amp;ype:</source>
            <translation>&amp;Typ:</translation>
        </message>
        <message>
            <source>&amp;Server:</source>
            <translation>&amp;Server:</translation>
        </message>
        <message>
            <source>&amp;Port:</source>
            <translation>&amp;Port:</translation>
        </message>
        <message>
            <source>&amp;OK</source>
            <translation>&amp;OK</translation>
        </message>
        <message>
            <source>&amp;Cancel</source>
            <translation>&amp;Abbrechen</translation>
        </message>
        <message>
            <source>%1, %2 pt</source>
            <translation>%1, %2 pt</translation>
        </message>
        <message>
            <source>Select a folder where downloaded temporary files are stored:</source>
            <translation>Wählen Sie einen Ordner, in dem heruntergeladene temporäre Dateien gespeichert werden:</translation>
        </message>
        <message>
            <source>Wave File (*.wav)</source>
            <translation>Wave-Datei (*.wav)</translation>
        </message>
        <message>
            <source>'%1' is not a valid integer value.</source>
            <translation>„%1“ ist keine gültige Ganzzahl.</translation>
        </message>
    </context>
    <context>
        <name>THelpViewer</name>
        <message>
            <source>Vornalo Explorer Help</source>
            <translation>Hilfe zu Vornalo Explorer</translation>
        </message>
        <message>
            <source>Help Topic</source>
            <translation>Hilfethema</translation>
        </message>
        <message>
            <source>The text of the help topic shown; its links open other topics</source>
            <translation>Der Text des angezeigten Hilfethemas; seine Verweise öffnen andere Themen</translation>
        </message>
        <message>
            <source>Help topic not found: %1</source>
            <translation>Hilfethema nicht gefunden: %1</translation>
        </message>
        <message>
            <source>Vornalo Explorer Help - %1</source>
            <translation>Hilfe zu Vornalo Explorer - %1</translation>
        </message>
    </context>
    <context>
        <name>THostKeyQuestion</name>
        <message>
            <source>Host Key Changed</source>
            <translation>Host-Schlüssel geändert</translation>
        </message>
        <message>
            <source>Unknown Host Key</source>
            <translation>Unbekannter Host-Schlüssel</translation>
        </message>
        <message>
            <source>WARNING: the host key of %1 has CHANGED.</source>
            <translation>WARNUNG: Der Host-Schlüssel von %1 hat sich GEÄNDERT.</translation>
        </message>
        <message>
            <source>The host key of %1 is not known to this computer.</source>
            <translation>Der Host-Schlüssel von %1 ist diesem Computer nicht bekannt.</translation>
        </message>
        <message>
            <source>The key the server shows is not the one known for it in %1. Someone may be intercepting the connection to read or change what you send, or the server's key was replaced. Replace the known key only if the server's owner told you it changed and the fingerprint below is the one they published; otherwise cancel.</source>
            <translation>Der Schlüssel, den der Server zeigt, ist nicht der in %1 für ihn bekannte. Möglicherweise fängt jemand die Verbindung ab, um mitzulesen oder zu verändern, was Sie senden, oder der Schlüssel des Servers wurde ersetzt. Ersetzen Sie den bekannten Schlüssel nur, wenn der Betreiber des Servers Ihnen die Änderung mitgeteilt hat und der Fingerabdruck unten der von ihm veröffentlichte ist; brechen Sie andernfalls ab.</translation>
        </message>
        <message>
            <source>Compare the fingerprint with the one the server's owner published before you trust the key. Trusted always, it is remembered for later connections.</source>
            <translation>Vergleichen Sie den Fingerabdruck mit dem vom Betreiber des Servers veröffentlichten, bevor Sie dem Schlüssel vertrauen. Wird ihm immer vertraut, wird er für spätere Verbindungen gespeichert.</translation>
        </message>
        <message>
            <source>Server:</source>
            <translation>Server:</translation>
        </message>
        <message>
            <source>Key type:</source>
            <translation>Schlüsseltyp:</translation>
        </message>
        <message>
            <source>New fingerprint:</source>
            <translation>Neuer Fingerabdruck:</translation>
        </message>
        <message>
            <source>Fingerprint:</source>
            <translation>Fingerabdruck:</translation>
        </message>
        <message>
            <source>Known in:</source>
            <translation>Bekannt in:</translation>
        </message>
        <message>
            <source>&amp;Replace the Known Key</source>
            <translation>Bekannten Schlüssel &amp;ersetzen</translation>
        </message>
        <message>
            <source>Trust &amp;always</source>
            <translation>&amp;Immer vertrauen</translation>
        </message>
        <message>
            <source>Trust &amp;once</source>
            <translation>&amp;Einmal vertrauen</translation>
        </message>
        <message>
            <source>&amp;Cancel</source>
            <translation>&amp;Abbrechen</translation>
        </message>
    </context>
    <context>
        <name>TInputForm</name>
        <message>
            <source>&amp;OK</source>
            <translation>&amp;OK</translation>
        </message>
        <message>
            <source>&amp;Cancel</source>
            <translation>&amp;Abbrechen</translation>
        </message>
    </context>
    <context>
        <name>TLocalCopyProgress</name>
        <message>
            <source>Moving</source>
            <translation>Verschieben</translation>
        </message>
        <message>
            <source>Copying</source>
            <translation>Kopieren</translation>
        </message>
        <message>
            <source>Moving "%1" (file %2)</source>
            <translation>„%1“ wird verschoben (Datei %2)</translation>
        </message>
        <message>
            <source>Copying "%1" (file %2)</source>
            <translation>„%1“ wird kopiert (Datei %2)</translation>
        </message>
    </context>
    <context>
        <name>TLocalExpActions</name>
        <message>
            <source>&amp;Upload</source>
            <translation>&amp;Hochladen</translation>
        </message>
        <message>
            <source>Upload|Upload Selected Items</source>
            <translation>Hochladen|Ausgewählte Elemente hochladen</translation>
        </message>
        <message>
            <source>Upload in &amp;Queue</source>
            <translation>In &amp;Warteschlange hochladen</translation>
        </message>
        <message>
            <source>Upload in Queue|Upload Selected Items in Queue</source>
            <translation>In Warteschlange hochladen|Ausgewählte Elemente über die Warteschlange hochladen</translation>
        </message>
        <message>
            <source>&amp;Open...</source>
            <translation>Ö&amp;ffnen...</translation>
        </message>
        <message>
            <source>Open...|Open Selected Item...</source>
            <translation>Öffnen...|Ausgewähltes Element öffnen...</translation>
        </message>
        <message>
            <source>&amp;Print...</source>
            <translation>&amp;Drucken...</translation>
        </message>
        <message>
            <source>Print...|Print Selected Item...</source>
            <translation>Drucken...|Ausgewähltes Element drucken...</translation>
        </message>
        <message>
            <source>Up &amp;One Level</source>
            <translation>Eine Ebene &amp;nach oben</translation>
        </message>
        <message>
            <source>Up One Level|Go up One Level</source>
            <translation>Eine Ebene nach oben|Eine Ebene nach oben wechseln</translation>
        </message>
        <message>
            <source>&amp;Go to Path</source>
            <translation>Zu &amp;Pfad wechseln</translation>
        </message>
        <message>
            <source>Go to Path|Type the Path of a Folder or File to Go to</source>
            <translation>Zu Pfad wechseln|Den Pfad eines Ordners oder einer Datei eingeben, um dorthin zu wechseln</translation>
        </message>
        <message>
            <source>New &amp;Folder</source>
            <translation>Neuer &amp;Ordner</translation>
        </message>
        <message>
            <source>New Folder|Create New Folder...</source>
            <translation>Neuer Ordner|Neuen Ordner erstellen...</translation>
        </message>
        <message>
            <source>&amp;Shortcuts</source>
            <translation>&amp;Verknüpfungen</translation>
        </message>
        <message>
            <source>Shortcuts|Create Shortcuts for Selected Items</source>
            <translation>Verknüpfungen|Verknüpfungen für die ausgewählten Elemente erstellen</translation>
        </message>
        <message>
            <source>&amp;Delete</source>
            <translation>&amp;Löschen</translation>
        </message>
        <message>
            <source>Delete|Delete Selected Items</source>
            <translation>Löschen|Ausgewählte Elemente löschen</translation>
        </message>
        <message>
            <source>Rena&amp;me</source>
            <translation>&amp;Umbenennen</translation>
        </message>
        <message>
            <source>Rename|Rename Selected Item</source>
            <translation>Umbenennen|Ausgewähltes Element umbenennen</translation>
        </message>
        <message>
            <source>&amp;Filtering...</source>
            <translation>Fil&amp;tern...</translation>
        </message>
        <message>
            <source>Filtering...|File Filtering...</source>
            <translation>Filtern...|Dateien filtern...</translation>
        </message>
        <message>
            <source>P&amp;roperties...</source>
            <translation>&amp;Eigenschaften...</translation>
        </message>
        <message>
            <source>Properties...|View Properties of Selected Items</source>
            <translation>Eigenschaften...|Eigenschaften der ausgewählten Elemente anzeigen</translation>
        </message>
        <message>
            <source>Context Menu...</source>
            <translation>Kontextmenü...</translation>
        </message>
        <message>
            <source>Context Menu...|Display Windows Context Menu</source>
            <translation>Kontextmenü...|Kontextmenü anzeigen</translation>
        </message>
        <message>
            <source>&amp;Hide</source>
            <translation>&amp;Ausblenden</translation>
        </message>
        <message>
            <source>Hide|Hide Local Explorer</source>
            <translation>Ausblenden|Lokalen Explorer ausblenden</translation>
        </message>
        <message>
            <source>Open &amp;With...</source>
            <translation>Öffnen &amp;mit...</translation>
        </message>
        <message>
            <source>Open With...|Open Selected Item with a Program...</source>
            <translation>Öffnen mit...|Ausgewähltes Element mit einem Programm öffnen...</translation>
        </message>
        <message>
            <source>Cu&amp;t</source>
            <translation>Aus&amp;schneiden</translation>
        </message>
        <message>
            <source>Cut|Cut Selected Items to Clipboard</source>
            <translation>Ausschneiden|Ausgewählte Elemente in die Zwischenablage ausschneiden</translation>
        </message>
        <message>
            <source>&amp;Copy</source>
            <translation>&amp;Kopieren</translation>
        </message>
        <message>
            <source>Copy|Copy Selected Items to Clipboard</source>
            <translation>Kopieren|Ausgewählte Elemente in die Zwischenablage kopieren</translation>
        </message>
        <message>
            <source>&amp;Paste</source>
            <translation>E&amp;infügen</translation>
        </message>
        <message>
            <source>Paste|Paste from Clipboard</source>
            <translation>Einfügen|Aus der Zwischenablage einfügen</translation>
        </message>
        <message>
            <source>Select &amp;All</source>
            <translation>Alles &amp;auswählen</translation>
        </message>
        <message>
            <source>Select All</source>
            <translation>Alles auswählen</translation>
        </message>
        <message>
            <source>&amp;Invert Selection</source>
            <translation>Auswahl &amp;umkehren</translation>
        </message>
        <message>
            <source>Invert Selection</source>
            <translation>Auswahl umkehren</translation>
        </message>
        <message>
            <source>Lar&amp;ge Icons</source>
            <translation>&amp;Große Symbole</translation>
        </message>
        <message>
            <source>Large Icons</source>
            <translation>Große Symbole</translation>
        </message>
        <message>
            <source>S&amp;mall Icons</source>
            <translation>&amp;Kleine Symbole</translation>
        </message>
        <message>
            <source>Small Icons</source>
            <translation>Kleine Symbole</translation>
        </message>
        <message>
            <source>&amp;List</source>
            <translation>&amp;Liste</translation>
        </message>
        <message>
            <source>List</source>
            <translation>Liste</translation>
        </message>
        <message>
            <source>&amp;Details</source>
            <translation>&amp;Details</translation>
        </message>
        <message>
            <source>Details</source>
            <translation>Details</translation>
        </message>
        <message>
            <source>by &amp;Name</source>
            <translation>nach &amp;Name</translation>
        </message>
        <message>
            <source>Name|Arrange Icons by Name</source>
            <translation>Name|Symbole nach Name anordnen</translation>
        </message>
        <message>
            <source>by &amp;Type</source>
            <translation>nach &amp;Typ</translation>
        </message>
        <message>
            <source>Type|Arrange Icons by Type</source>
            <translation>Typ|Symbole nach Typ anordnen</translation>
        </message>
        <message>
            <source>by Si&amp;ze</source>
            <translation>nach &amp;Größe</translation>
        </message>
        <message>
            <source>Size|Arrange Icons by Size</source>
            <translation>Größe|Symbole nach Größe anordnen</translation>
        </message>
        <message>
            <source>by &amp;Date</source>
            <translation>nach &amp;Datum</translation>
        </message>
        <message>
            <source>Date|Arrange Icons by Date</source>
            <translation>Datum|Symbole nach Datum anordnen</translation>
        </message>
        <message>
            <source>Arrange Icons</source>
            <translation>Symbole anordnen</translation>
        </message>
        <message>
            <source>&amp;Refresh</source>
            <translation>&amp;Aktualisieren</translation>
        </message>
        <message>
            <source>Refresh</source>
            <translation>Aktualisieren</translation>
        </message>
        <message>
            <source>View Style</source>
            <translation>Ansicht</translation>
        </message>
        <message>
            <source>Find Files...</source>
            <translation>Dateien suchen...</translation>
        </message>
        <message>
            <source>Find Computer...</source>
            <translation>Computer suchen...</translation>
        </message>
        <message>
            <source>Network Drive &amp;Connect...</source>
            <translation>Netzlaufwerk &amp;verbinden...</translation>
        </message>
        <message>
            <source>Network Drive Connect...</source>
            <translation>Netzlaufwerk verbinden...</translation>
        </message>
        <message>
            <source>Network Drive &amp;Disconnect...</source>
            <translation>Netzlaufwerk &amp;trennen...</translation>
        </message>
        <message>
            <source>Network Drive Disconnect...</source>
            <translation>Netzlaufwerk trennen...</translation>
        </message>
        <message>
            <source>&amp;File</source>
            <translation>&amp;Datei</translation>
        </message>
        <message>
            <source>&amp;Edit</source>
            <translation>&amp;Bearbeiten</translation>
        </message>
        <message>
            <source>Arrange &amp;Icons</source>
            <translation>Symbole an&amp;ordnen</translation>
        </message>
        <message>
            <source>&amp;View</source>
            <translation>&amp;Ansicht</translation>
        </message>
        <message>
            <source>&amp;Tools</source>
            <translation>E&amp;xtras</translation>
        </message>
        <message>
            <source>More Tools</source>
            <translation>Weitere Werkzeuge</translation>
        </message>
        <message>
            <source>&amp;Compare Folders</source>
            <translation>Ordner &amp;vergleichen</translation>
        </message>
        <message>
            <source>Compare Folders|Mark What Differs Between the Local and the Remote Folder</source>
            <translation>Ordner vergleichen|Markieren, was sich zwischen dem lokalen und dem entfernten Ordner unterscheidet</translation>
        </message>
        <message>
            <source>S&amp;ynchronized Browsing</source>
            <translation>S&amp;ynchron navigieren</translation>
        </message>
        <message>
            <source>Synchronized Browsing|Browse the Local and the Remote Folder in Step</source>
            <translation>Synchron navigieren|Den lokalen und den entfernten Ordner im Gleichschritt durchsuchen</translation>
        </message>
        <message>
            <source>&amp;Synchronize...</source>
            <translation>&amp;Synchronisieren...</translation>
        </message>
        <message>
            <source>Synchronize...|Synchronize this Folder with the Server's Folder</source>
            <translation>Synchronisieren...|Diesen Ordner mit dem Ordner des Servers abgleichen</translation>
        </message>
    </context>
    <context>
        <name>TLocalExplorerForm</name>
        <message>
            <source>No desktop file search program is installed (catfish, kfind)</source>
            <translation>Es ist kein Dateisuchprogramm der Arbeitsumgebung installiert (catfish, kfind)</translation>
        </message>
        <message>
            <source>Find Files... (%1)</source>
            <translation>Dateien suchen... (%1)</translation>
        </message>
        <message>
            <source>Browse the network with the desktop's file manager</source>
            <translation>Das Netzwerk mit der Dateiverwaltung der Arbeitsumgebung durchsuchen</translation>
        </message>
        <message>
            <source>Mount network shares with the desktop's file manager; they appear under Computer</source>
            <translation>Netzwerkfreigaben mit der Dateiverwaltung der Arbeitsumgebung einhängen; sie erscheinen unter „Computer“</translation>
        </message>
        <message>
            <source>Unmount network shares with the desktop's file manager</source>
            <translation>Netzwerkfreigaben mit der Dateiverwaltung der Arbeitsumgebung aushängen</translation>
        </message>
        <message>
            <source>%1 (%2)</source>
            <translation>%1 (%2)</translation>
        </message>
        <message>
            <source>Local Explorer</source>
            <translation>Lokaler Explorer</translation>
        </message>
        <message>
            <source>No program could open "%1".</source>
            <translation>Kein Programm konnte „%1“ öffnen.</translation>
        </message>
        <message>
            <source>"%1" could not be sent to the printer.</source>
            <translation>„%1“ konnte nicht an den Drucker gesendet werden.</translation>
        </message>
        <message>
            <source>Cannot make a new folder in "%1".</source>
            <translation>In „%1“ kann kein neuer Ordner erstellt werden.</translation>
        </message>
        <message>
            <source>"%1" cannot be moved to the trash: %2.

Delete it permanently? It cannot be restored.</source>
            <translation>„%1“ kann nicht in den Papierkorb verschoben werden: %2.

Endgültig löschen? Es kann nicht wiederhergestellt werden.</translation>
        </message>
        <message>
            <source>%1 items cannot be moved to the trash: %2.

Delete them permanently? They cannot be restored.</source>
            <translation>%1 Elemente können nicht in den Papierkorb verschoben werden: %2.

Endgültig löschen? Sie können nicht wiederhergestellt werden.</translation>
        </message>
        <message>
            <source>Delete Permanently</source>
            <translation>Endgültig löschen</translation>
        </message>
        <message>
            <source>Are you sure you want to move "%1" to the trash?</source>
            <translation>Möchten Sie „%1“ wirklich in den Papierkorb verschieben?</translation>
        </message>
        <message>
            <source>Are you sure you want to move these %1 items to the trash?</source>
            <translation>Möchten Sie diese %1 Elemente wirklich in den Papierkorb verschieben?</translation>
        </message>
        <message>
            <source>Confirm Delete</source>
            <translation>Löschen bestätigen</translation>
        </message>
        <message>
            <source>Filtering</source>
            <translation>Filtern</translation>
        </message>
        <message>
            <source>Filter:</source>
            <translation>Filter:</translation>
        </message>
        <message>
            <source>  Files [%1][%2]</source>
            <translation>  Dateien [%1][%2]</translation>
        </message>
        <message>
            <source>Open With</source>
            <translation>Öffnen mit</translation>
        </message>
        <message>
            <source>Program:</source>
            <translation>Programm:</translation>
        </message>
        <message>
            <source>Cannot start "%1".</source>
            <translation>„%1“ kann nicht gestartet werden.</translation>
        </message>
        <message>
            <source>The remote items on the clipboard are not available any more.</source>
            <translation>Die Server-Elemente in der Zwischenablage sind nicht mehr verfügbar.</translation>
        </message>
        <message>
            <source>Tool Bar</source>
            <translation>Werkzeugleiste</translation>
        </message>
        <message>
            <source>  Folders</source>
            <translation>  Ordner</translation>
        </message>
        <message>
            <source>Path</source>
            <translation>Pfad</translation>
        </message>
        <message>
            <source>The selected folder's path; type a folder or file and press Enter to go there</source>
            <translation>Der Pfad des ausgewählten Ordners; geben Sie einen Ordner oder eine Datei ein und drücken Sie die Eingabetaste, um dorthin zu wechseln</translation>
        </message>
        <message>
            <source>Folders</source>
            <translation>Ordner</translation>
        </message>
        <message>
            <source>The home folder, the file system and the volumes</source>
            <translation>Der persönliche Ordner, das Dateisystem und die Datenträger</translation>
        </message>
        <message>
            <source>  Files</source>
            <translation>  Dateien</translation>
        </message>
        <message>
            <source>Folder contents</source>
            <translation>Ordnerinhalt</translation>
        </message>
        <message>
            <source>Free space</source>
            <translation>Freier Speicherplatz</translation>
        </message>
        <message>
            <source>Selection</source>
            <translation>Auswahl</translation>
        </message>
        <message>
            <source>Folder pane</source>
            <translation>Ordnerbereich</translation>
        </message>
        <message>
            <source>File pane</source>
            <translation>Dateibereich</translation>
        </message>
        <message>
            <source>  Folders [%1]</source>
            <translation>  Ordner [%1]</translation>
        </message>
        <message>
            <source>Local Explorer [%1]</source>
            <translation>Lokaler Explorer [%1]</translation>
        </message>
        <message>
            <source>%1, %2</source>
            <translation>%1, %2</translation>
        </message>
        <message>
            <source>%1 selected, %2</source>
            <translation>%1 ausgewählt, %2</translation>
        </message>
        <message>
            <source>"%1" does not exist.</source>
            <translation>„%1“ existiert nicht.</translation>
        </message>
        <message>
            <source>"%1" is not a folder.</source>
            <translation>„%1“ ist kein Ordner.</translation>
        </message>
        <message>
            <source>Cannot open the folder "%1".</source>
            <translation>Der Ordner „%1“ kann nicht geöffnet werden.</translation>
        </message>
    </context>
    <context>
        <name>TLocalFileListView</name>
        <message>
            <source>Files</source>
            <translation>Dateien</translation>
        </message>
        <message>
            <source>The files and folders of the selected folder</source>
            <translation>Die Dateien und Ordner des ausgewählten Ordners</translation>
        </message>
    </context>
    <context>
        <name>TLocalFileOperations</name>
        <message>
            <source>"%1" does not exist any more.</source>
            <translation>„%1“ existiert nicht mehr.</translation>
        </message>
        <message>
            <source>"%1" cannot go into itself.</source>
            <translation>„%1“ kann nicht in sich selbst kopiert oder verschoben werden.</translation>
        </message>
        <message>
            <source>"%1" was not copied: %2 in "%3".</source>
            <translation>„%1“ wurde nicht kopiert: %2 in „%3“.</translation>
        </message>
        <message>
            <source>Stopped before "%1" was complete.</source>
            <translation>Angehalten, bevor „%1“ vollständig war.</translation>
        </message>
        <message>
            <source>Cannot move "%1" to "%2": %3</source>
            <translation>„%1“ kann nicht nach „%2“ verschoben werden: %3</translation>
        </message>
        <message>
            <source>Cannot copy "%1" to "%2": %3</source>
            <translation>„%1“ kann nicht nach „%2“ kopiert werden: %3</translation>
        </message>
        <message>
            <source>Cannot move "%1" to "%2".</source>
            <translation>„%1“ kann nicht nach „%2“ verschoben werden.</translation>
        </message>
        <message>
            <source>Cannot copy "%1" to "%2".</source>
            <translation>„%1“ kann nicht nach „%2“ kopiert werden.</translation>
        </message>
        <message>
            <source>New Folder</source>
            <translation>Neuer Ordner</translation>
        </message>
        <message>
            <source>Link to %1</source>
            <translation>Verknüpfung mit %1</translation>
        </message>
        <message>
            <source>Cannot make a link to "%1".</source>
            <translation>Für „%1“ kann keine Verknüpfung erstellt werden.</translation>
        </message>
        <message>
            <source>Cannot move "%1" to the trash: %2.</source>
            <translation>„%1“ kann nicht in den Papierkorb verschoben werden: %2.</translation>
        </message>
        <message>
            <source>Cannot delete "%1".</source>
            <translation>„%1“ kann nicht gelöscht werden.</translation>
        </message>
    </context>
    <context>
        <name>TLocalFolderGonePanel</name>
        <message>
            <source>The folder %1 no longer exists. It was moved or deleted outside this window; nothing is written into it.</source>
            <translation>Der Ordner %1 existiert nicht mehr. Er wurde außerhalb dieses Fensters verschoben oder gelöscht; es wird nichts in ihn geschrieben.</translation>
        </message>
        <message>
            <source>&amp;Go to %1</source>
            <translation>&amp;Wechseln zu %1</translation>
        </message>
    </context>
    <context>
        <name>TLocalFolderTreeModel</name>
        <message>
            <source>Computer</source>
            <translation>Computer</translation>
        </message>
        <message>
            <source>File System</source>
            <translation>Dateisystem</translation>
        </message>
        <message>
            <source>%1 (no longer exists)</source>
            <translation>%1 (existiert nicht mehr)</translation>
        </message>
        <message>
            <source>"%1" is not a valid folder name.</source>
            <translation>„%1“ ist kein gültiger Ordnername.</translation>
        </message>
        <message>
            <source>Cannot rename "%1" to "%2".</source>
            <translation>„%1“ kann nicht in „%2“ umbenannt werden.</translation>
        </message>
    </context>
    <context>
        <name>TLocalPairSide</name>
        <message>
            <source>Synchronized Browsing</source>
            <translation>Synchron navigieren</translation>
        </message>
        <message>
            <source>The folder "%1" could not be created.</source>
            <translation>Der Ordner „%1“ konnte nicht erstellt werden.</translation>
        </message>
        <message>
            <source>Synchronized browsing ended: the folder could not be created.</source>
            <translation>Synchrones Navigieren beendet: Der Ordner konnte nicht erstellt werden.</translation>
        </message>
    </context>
    <context>
        <name>TLocalPropertiesForm</name>
        <message numerus="yes">
            <source>%Ln files</source>
            <translation>
                <numerusform>%Ln Datei</numerusform>
                <numerusform>%Ln Dateien</numerusform>
            </translation>
        </message>
        <message>
            <source>%1 (%2 bytes)</source>
            <translation>%1 (%2 Bytes)</translation>
        </message>
        <message>
            <source>%1 Properties</source>
            <translation>Eigenschaften von %1</translation>
        </message>
        <message>
            <source>Type</source>
            <translation>Typ</translation>
        </message>
        <message>
            <source>Location</source>
            <translation>Ort</translation>
        </message>
        <message>
            <source>Link Target</source>
            <translation>Verknüpfungsziel</translation>
        </message>
        <message>
            <source>Size</source>
            <translation>Größe</translation>
        </message>
        <message>
            <source>Contains</source>
            <translation>Enthält</translation>
        </message>
        <message>
            <source>Modified</source>
            <translation>Geändert</translation>
        </message>
        <message>
            <source>Accessed</source>
            <translation>Letzter Zugriff</translation>
        </message>
        <message>
            <source>Permissions</source>
            <translation>Berechtigungen</translation>
        </message>
        <message>
            <source>Owner</source>
            <translation>Eigentümer</translation>
        </message>
        <message>
            <source>Properties</source>
            <translation>Eigenschaften</translation>
        </message>
        <message>
            <source>Items</source>
            <translation>Elemente</translation>
        </message>
    </context>
    <context>
        <name>TLogPane</name>
        <message>
            <source>Quote Command:</source>
            <translation>FTP-Befehl:</translation>
        </message>
    </context>
    <context>
        <name>TMainForm</name>
        <message>
            <source>&amp;Quick Connect...</source>
            <translation>&amp;Schnellverbindung...</translation>
        </message>
        <message>
            <source>Quick Connect...</source>
            <translation>Schnellverbindung...</translation>
        </message>
        <message>
            <source>E&amp;xit</source>
            <translation>&amp;Beenden</translation>
        </message>
        <message>
            <source>Exit|Terminate Vornalo Explorer</source>
            <translation>Beenden|Vornalo Explorer beenden</translation>
        </message>
        <message>
            <source>&amp;Site Book</source>
            <translation>&amp;Serverliste</translation>
        </message>
        <message>
            <source>Site Book|Show or Hide Site Book</source>
            <translation>Serverliste|Serverliste ein- oder ausblenden</translation>
        </message>
        <message>
            <source>&amp;Local Explorer</source>
            <translation>&amp;Lokaler Explorer</translation>
        </message>
        <message>
            <source>Local Explorer|Show or Hide Local Explorer</source>
            <translation>Lokaler Explorer|Lokalen Explorer ein- oder ausblenden</translation>
        </message>
        <message>
            <source>&amp;Carrier</source>
            <translation>Ü&amp;bertragungen</translation>
        </message>
        <message>
            <source>Carrier|Show or Hide Carrier</source>
            <translation>Übertragungen|Übertragungen ein- oder ausblenden</translation>
        </message>
        <message>
            <source>&amp;Online Editor</source>
            <translation>&amp;Online-Editor</translation>
        </message>
        <message>
            <source>Online Editor|Show or Hide Online Editor</source>
            <translation>Online-Editor|Online-Editor ein- oder ausblenden</translation>
        </message>
        <message>
            <source>Global &amp;Options...</source>
            <translation>&amp;Allgemeine Einstellungen...</translation>
        </message>
        <message>
            <source>Global Options...</source>
            <translation>Allgemeine Einstellungen...</translation>
        </message>
        <message>
            <source>&amp;Contents...</source>
            <translation>&amp;Inhalt...</translation>
        </message>
        <message>
            <source>Contents...|Show Help Contents...</source>
            <translation>Inhalt...|Inhalt der Hilfe anzeigen...</translation>
        </message>
        <message>
            <source>&amp;Home Page...</source>
            <translation>&amp;Homepage...</translation>
        </message>
        <message>
            <source>Home Page...|Visit Vornalo Explorer Home Page...</source>
            <translation>Homepage...|Homepage von Vornalo Explorer besuchen...</translation>
        </message>
        <message>
            <source>&amp;Write to Developer...</source>
            <translation>An den &amp;Entwickler schreiben...</translation>
        </message>
        <message>
            <source>Email to Developer...</source>
            <translation>E-Mail an den Entwickler...</translation>
        </message>
        <message>
            <source>&amp;About...</source>
            <translation>Ü&amp;ber...</translation>
        </message>
        <message>
            <source>About...|About Vornalo Explorer 2000...</source>
            <translation>Über...|Über Vornalo Explorer 2000...</translation>
        </message>
        <message>
            <source>&amp;Restore</source>
            <translation>&amp;Wiederherstellen</translation>
        </message>
        <message>
            <source>Restore|Restore Remote Explorer</source>
            <translation>Wiederherstellen|Server-Explorer wiederherstellen</translation>
        </message>
        <message>
            <source>&amp;Minimize</source>
            <translation>&amp;Minimieren</translation>
        </message>
        <message>
            <source>Minize|Minize Remote Explorer</source>
            <translation>Minimieren|Server-Explorer minimieren</translation>
        </message>
        <message>
            <source>&amp;Close</source>
            <translation>&amp;Schließen</translation>
        </message>
        <message>
            <source>Close|Close Remote Explorer</source>
            <translation>Schließen|Server-Explorer schließen</translation>
        </message>
        <message>
            <source>&amp;Next Remote Explorer</source>
            <translation>&amp;Nächster Server-Explorer</translation>
        </message>
        <message>
            <source>Next Remote Explorer|Bring the Next Remote Explorer Forward</source>
            <translation>Nächster Server-Explorer|Den nächsten Server-Explorer nach vorn holen</translation>
        </message>
        <message>
            <source>&amp;Previous Remote Explorer</source>
            <translation>&amp;Vorheriger Server-Explorer</translation>
        </message>
        <message>
            <source>Previous Remote Explorer|Bring the Previous Remote Explorer Forward</source>
            <translation>Vorheriger Server-Explorer|Den vorherigen Server-Explorer nach vorn holen</translation>
        </message>
        <message>
            <source>&amp;File</source>
            <translation>&amp;Datei</translation>
        </message>
        <message>
            <source>&amp;View</source>
            <translation>&amp;Ansicht</translation>
        </message>
        <message>
            <source>&amp;Tools</source>
            <translation>E&amp;xtras</translation>
        </message>
        <message>
            <source>&amp;Help</source>
            <translation>&amp;Hilfe</translation>
        </message>
        <message>
            <source>Main Bar</source>
            <translation>Hauptleiste</translation>
        </message>
        <message>
            <source>Commands of the main bar and the open remote explorers</source>
            <translation>Befehle der Hauptleiste und die geöffneten Server-Explorer</translation>
        </message>
        <message>
            <source>Remote Explorers</source>
            <translation>Server-Explorer</translation>
        </message>
        <message>
            <source>One tab per open remote explorer; choosing a tab brings its window forward</source>
            <translation>Ein Reiter je geöffnetem Server-Explorer; ein Klick auf einen Reiter holt sein Fenster nach vorn</translation>
        </message>
        <message>
            <source>Status</source>
            <translation>Status</translation>
        </message>
    </context>
    <context>
        <name>TMessageBar</name>
        <message>
            <source>Close this message</source>
            <translation>Diese Meldung schließen</translation>
        </message>
    </context>
    <context>
        <name>TOnlineEditorForm</name>
        <message>
            <source>&amp;Update</source>
            <translation>&amp;Zurückschreiben</translation>
        </message>
        <message>
            <source>Update|Write the file back to the server</source>
            <translation>Zurückschreiben|Die Datei auf den Server zurückschreiben</translation>
        </message>
        <message>
            <source>&amp;Close</source>
            <translation>&amp;Schließen</translation>
        </message>
        <message>
            <source>Close|Close the file</source>
            <translation>Schließen|Die Datei schließen</translation>
        </message>
        <message>
            <source>Save as &amp;Local File...</source>
            <translation>Als &amp;lokale Datei speichern...</translation>
        </message>
        <message>
            <source>Save as Local File|Save the text to a local file</source>
            <translation>Als lokale Datei speichern|Den Text in einer lokalen Datei speichern</translation>
        </message>
        <message>
            <source>&amp;Print</source>
            <translation>&amp;Drucken</translation>
        </message>
        <message>
            <source>Print|Print the file</source>
            <translation>Drucken|Die Datei drucken</translation>
        </message>
        <message>
            <source>&amp;Hide</source>
            <translation>&amp;Ausblenden</translation>
        </message>
        <message>
            <source>Hide|Hide the Online Editor</source>
            <translation>Ausblenden|Den Online-Editor ausblenden</translation>
        </message>
        <message>
            <source>&amp;Undo</source>
            <translation>&amp;Rückgängig</translation>
        </message>
        <message>
            <source>Undo|Undo the last change</source>
            <translation>Rückgängig|Die letzte Änderung rückgängig machen</translation>
        </message>
        <message>
            <source>&amp;Redo</source>
            <translation>&amp;Wiederherstellen</translation>
        </message>
        <message>
            <source>Redo|Redo the last change undone</source>
            <translation>Wiederherstellen|Die zuletzt rückgängig gemachte Änderung wiederherstellen</translation>
        </message>
        <message>
            <source>Cu&amp;t</source>
            <translation>&amp;Ausschneiden</translation>
        </message>
        <message>
            <source>Cut|Cut the selection to the clipboard</source>
            <translation>Ausschneiden|Die Auswahl in die Zwischenablage ausschneiden</translation>
        </message>
        <message>
            <source>&amp;Copy</source>
            <translation>&amp;Kopieren</translation>
        </message>
        <message>
            <source>Copy|Copy the selection to the clipboard</source>
            <translation>Kopieren|Die Auswahl in die Zwischenablage kopieren</translation>
        </message>
        <message>
            <source>&amp;Paste</source>
            <translation>E&amp;infügen</translation>
        </message>
        <message>
            <source>Paste|Paste the clipboard's text</source>
            <translation>Einfügen|Den Text aus der Zwischenablage einfügen</translation>
        </message>
        <message>
            <source>Select &amp;All</source>
            <translation>Alles &amp;markieren</translation>
        </message>
        <message>
            <source>Select All|Select the whole text</source>
            <translation>Alles markieren|Den ganzen Text markieren</translation>
        </message>
        <message>
            <source>&amp;Find...</source>
            <translation>&amp;Suchen...</translation>
        </message>
        <message>
            <source>Find|Find a text</source>
            <translation>Suchen|Einen Text suchen</translation>
        </message>
        <message>
            <source>Find &amp;Next</source>
            <translation>Weitersuche&amp;n</translation>
        </message>
        <message>
            <source>Find Next|Find the text again</source>
            <translation>Weitersuchen|Den Text erneut suchen</translation>
        </message>
        <message>
            <source>&amp;Replace...</source>
            <translation>&amp;Ersetzen...</translation>
        </message>
        <message>
            <source>Replace|Replace a text</source>
            <translation>Ersetzen|Einen Text ersetzen</translation>
        </message>
        <message>
            <source>Go to &amp;Line Number...</source>
            <translation>&amp;Zu Zeile springen...</translation>
        </message>
        <message>
            <source>Go to Line Number|Move to a line by its number</source>
            <translation>Zu Zeile springen|Zu einer Zeile mit ihrer Nummer springen</translation>
        </message>
        <message>
            <source>&amp;Log Panel</source>
            <translation>&amp;Protokollbereich</translation>
        </message>
        <message>
            <source>Log Panel|Show or hide the log panel</source>
            <translation>Protokollbereich|Den Protokollbereich ein- oder ausblenden</translation>
        </message>
        <message>
            <source>Word &amp;Wrap</source>
            <translation>&amp;Zeilenumbruch</translation>
        </message>
        <message>
            <source>Word Wrap|Wrap long lines at the window's edge</source>
            <translation>Zeilenumbruch|Lange Zeilen am Fensterrand umbrechen</translation>
        </message>
        <message>
            <source>Syntax &amp;Highlighters</source>
            <translation>&amp;Syntaxhervorhebung</translation>
        </message>
        <message>
            <source>Syntax Highlighters|Choose the syntax highlighter of the file</source>
            <translation>Syntaxhervorhebung|Die Syntaxhervorhebung der Datei wählen</translation>
        </message>
        <message>
            <source>&amp;Abort</source>
            <translation>&amp;Abbrechen</translation>
        </message>
        <message>
            <source>Abort|Abort the update in progress</source>
            <translation>Abbrechen|Das laufende Zurückschreiben abbrechen</translation>
        </message>
        <message>
            <source>Editor &amp;Options...</source>
            <translation>Editor-&amp;Einstellungen...</translation>
        </message>
        <message>
            <source>Editor Options|Change how the editor shows and edits text</source>
            <translation>Editor-Einstellungen|Festlegen, wie der Editor Text anzeigt und bearbeitet</translation>
        </message>
        <message>
            <source>Bookmark &amp;%1</source>
            <translation>Lesezeichen &amp;%1</translation>
        </message>
        <message>
            <source>Toggle Bookmark %1|Set or clear bookmark %1</source>
            <translation>Lesezeichen %1 umschalten|Lesezeichen %1 setzen oder entfernen</translation>
        </message>
        <message>
            <source>Go to Bookmark %1|Move to bookmark %1</source>
            <translation>Zu Lesezeichen %1|Zu Lesezeichen %1 springen</translation>
        </message>
        <message>
            <source>%1|Highlight the text as %1</source>
            <translation>%1|Den Text als %1 hervorheben</translation>
        </message>
        <message>
            <source>&amp;Toggle Bookmarks</source>
            <translation>Lesezeichen &amp;umschalten</translation>
        </message>
        <message>
            <source>&amp;Go to Bookmarks</source>
            <translation>Zu &amp;Lesezeichen springen</translation>
        </message>
        <message>
            <source>&amp;File</source>
            <translation>&amp;Datei</translation>
        </message>
        <message>
            <source>&amp;Edit</source>
            <translation>&amp;Bearbeiten</translation>
        </message>
        <message>
            <source>&amp;View</source>
            <translation>&amp;Ansicht</translation>
        </message>
        <message>
            <source>&amp;Tools</source>
            <translation>E&amp;xtras</translation>
        </message>
        <message>
            <source>Online Editor</source>
            <translation>Online-Editor</translation>
        </message>
        <message>
            <source>Online Editor tool bar</source>
            <translation>Werkzeugleiste des Online-Editors</translation>
        </message>
        <message>
            <source>Save as Local File</source>
            <translation>Als lokale Datei speichern</translation>
        </message>
        <message>
            <source>The file could not be printed.</source>
            <translation>Die Datei konnte nicht gedruckt werden.</translation>
        </message>
        <message>
            <source>Go to Line Number</source>
            <translation>Zu Zeile springen</translation>
        </message>
        <message>
            <source>&amp;Line number:</source>
            <translation>&amp;Zeilennummer:</translation>
        </message>
        <message>
            <source>Text</source>
            <translation>Text</translation>
        </message>
        <message>
            <source>The text of the selected file</source>
            <translation>Der Text der ausgewählten Datei</translation>
        </message>
        <message>
            <source>Open files</source>
            <translation>Geöffnete Dateien</translation>
        </message>
        <message>
            <source>One tab for each remote file open in the editor</source>
            <translation>Ein Reiter für jede im Editor geöffnete Datei vom Server</translation>
        </message>
        <message>
            <source>Editor status</source>
            <translation>Editorstatus</translation>
        </message>
        <message>
            <source>Line and column</source>
            <translation>Zeile und Spalte</translation>
        </message>
        <message>
            <source>Modified</source>
            <translation>Geändert</translation>
        </message>
        <message>
            <source>Insert or overwrite</source>
            <translation>Einfügen oder Überschreiben</translation>
        </message>
        <message>
            <source>Log</source>
            <translation>Protokoll</translation>
        </message>
        <message>
            <source>The conversation with the server during an update</source>
            <translation>Die Unterhaltung mit dem Server beim Zurückschreiben</translation>
        </message>
        <message>
            <source>Log panel</source>
            <translation>Protokollbereich</translation>
        </message>
        <message>
            <source>Connection status</source>
            <translation>Verbindungsstatus</translation>
        </message>
        <message>
            <source>Size</source>
            <translation>Größe</translation>
        </message>
        <message>
            <source>Position</source>
            <translation>Position</translation>
        </message>
        <message>
            <source>Rate</source>
            <translation>Geschwindigkeit</translation>
        </message>
        <message>
            <source>Time left</source>
            <translation>Restzeit</translation>
        </message>
        <message>
            <source>Done</source>
            <translation>Erledigt</translation>
        </message>
        <message>
            <source>Connection state</source>
            <translation>Verbindungszustand</translation>
        </message>
        <message>
            <source>Connection activity</source>
            <translation>Verbindungsaktivität</translation>
        </message>
        <message>
            <source>Online Editor [%1]</source>
            <translation>Online-Editor [%1]</translation>
        </message>
        <message>
            <source>Overwrite</source>
            <translation>Überschreiben</translation>
        </message>
        <message>
            <source>Insert</source>
            <translation>Einfügen</translation>
        </message>
        <message>
            <source>User name:</source>
            <translation>Benutzername:</translation>
        </message>
        <message>
            <source>Password:</source>
            <translation>Passwort:</translation>
        </message>
        <message>
            <source>Cannot write the temporary file in %1: %2</source>
            <translation>Die temporäre Datei in %1 kann nicht geschrieben werden: %2</translation>
        </message>
        <message>
            <source>%1%2%3 has been changed.<byte value="xd" />
Do you want to update?</source>
            <translation>%1%2%3 wurde geändert.<byte value="xd" />
Möchten Sie die Datei auf den Server zurückschreiben?</translation>
        </message>
    </context>
    <context>
        <name>TQueueStore</name>
        <message>
            <source>unknown database error</source>
            <translation>unbekannter Datenbankfehler</translation>
        </message>
        <message>
            <source>%1 The queue is not kept: %2</source>
            <translation>%1 Die Warteschlange wird nicht gespeichert: %2</translation>
        </message>
        <message>
            <source>The folder %1 cannot be created.</source>
            <translation>Der Ordner %1 kann nicht erstellt werden.</translation>
        </message>
        <message>
            <source>The stored queue %1 cannot be opened: %2.</source>
            <translation>Die gespeicherte Warteschlange %1 kann nicht geöffnet werden: %2.</translation>
        </message>
        <message>
            <source>The stored queue %1 cannot be read (%2).</source>
            <translation>Die gespeicherte Warteschlange %1 kann nicht gelesen werden (%2).</translation>
        </message>
        <message>
            <source>The stored queue %1 was written by a newer version.</source>
            <translation>Die gespeicherte Warteschlange %1 wurde von einer neueren Version geschrieben.</translation>
        </message>
        <message>
            <source>%1 It could not be set aside; the queue starts empty.</source>
            <translation>%1 Sie konnte nicht beiseitegelegt werden; die Warteschlange beginnt leer.</translation>
        </message>
        <message>
            <source>%1 It was kept as %2 and the queue starts empty.</source>
            <translation>%1 Sie wurde als %2 aufbewahrt und die Warteschlange beginnt leer.</translation>
        </message>
        <message>
            <source>%1 of the items in the stored queue %2 could not be read and were left out.</source>
            <translation>%1 der Elemente in der gespeicherten Warteschlange %2 konnten nicht gelesen werden und wurden ausgelassen.</translation>
        </message>
        <message>
            <source>The queue could not be stored: %1.</source>
            <translation>Die Warteschlange konnte nicht gespeichert werden: %1.</translation>
        </message>
    </context>
    <context>
        <name>TQuitGuard</name>
        <message numerus="yes">
            <source>%Ln transfers are running. Quit anyway?</source>
            <translation>
                <numerusform>%Ln Übertragung läuft. Trotzdem beenden?</numerusform>
                <numerusform>%Ln Übertragungen laufen. Trotzdem beenden?</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <source>The queue keeps its %Ln unfinished items for the next start; the running ones continue where they stopped. </source>
            <translation>
                <numerusform>Die Warteschlange behält ihr %Ln unfertiges Element für den nächsten Start; laufende Übertragungen werden dort fortgesetzt, wo sie aufgehört haben. </numerusform>
                <numerusform>Die Warteschlange behält ihre %Ln unfertigen Elemente für den nächsten Start; laufende Übertragungen werden dort fortgesetzt, wo sie aufgehört haben. </numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <source>&amp;Quit and keep %Ln items for next time</source>
            <translation>
                <numerusform>&amp;Beenden und %Ln Element für das nächste Mal behalten</numerusform>
                <numerusform>&amp;Beenden und %Ln Elemente für das nächste Mal behalten</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <source>Waiting for %Ln transfers to finish; the program quits after them.</source>
            <translation>
                <numerusform>Warte auf das Ende von %Ln Übertragung; danach wird das Programm beendet.</numerusform>
                <numerusform>Warte auf das Ende von %Ln Übertragungen; danach wird das Programm beendet.</numerusform>
            </translation>
        </message>
        <message>
            <source>Files being transferred stay incomplete; downloads keep their partial data in ".part" files that a later download resumes.</source>
            <translation>Dateien, die gerade übertragen werden, bleiben unvollständig; Downloads behalten ihre bisherigen Daten in „.part“-Dateien, die ein späteres Herunterladen fortsetzt.</translation>
        </message>
        <message>
            <source>&amp;Quit Anyway</source>
            <translation>&amp;Trotzdem beenden</translation>
        </message>
        <message>
            <source>&amp;Wait, Then Quit</source>
            <translation>&amp;Warten, dann beenden</translation>
        </message>
    </context>
    <context>
        <name>TRemoteDragDrop</name>
        <message>
            <source>Remote Explorer</source>
            <translation>Server-Explorer</translation>
        </message>
        <message>
            <source>FTP client is busy on other processing.</source>
            <translation>Der FTP-Client ist mit einer anderen Aufgabe beschäftigt.</translation>
        </message>
        <message>
            <source>Destination folder is same with source folder</source>
            <translation>Der Zielordner ist derselbe wie der Quellordner</translation>
        </message>
        <message>
            <source>Destination folder is sub-folder of source folder</source>
            <translation>Der Zielordner ist ein Unterordner des Quellordners</translation>
        </message>
    </context>
    <context>
        <name>TRemoteExpActions</name>
        <message>
            <source>Down&amp;load</source>
            <translation>Herunter&amp;laden</translation>
        </message>
        <message>
            <source>Download|Download Selected Items</source>
            <translation>Herunterladen|Ausgewählte Elemente herunterladen</translation>
        </message>
        <message>
            <source>Download &amp;to...</source>
            <translation>Herunterladen n&amp;ach...</translation>
        </message>
        <message>
            <source>Download to...|Download Selected Items to...</source>
            <translation>Herunterladen nach...|Ausgewählte Elemente herunterladen nach...</translation>
        </message>
        <message>
            <source>Download in &amp;Queue</source>
            <translation>In &amp;Warteschlange herunterladen</translation>
        </message>
        <message>
            <source>Download in Queue|Download Selected Items in Queue</source>
            <translation>In Warteschlange herunterladen|Ausgewählte Elemente in der Warteschlange herunterladen</translation>
        </message>
        <message>
            <source>&amp;Open...</source>
            <translation>Ö&amp;ffnen...</translation>
        </message>
        <message>
            <source>Open...|Open Selected Item...</source>
            <translation>Öffnen...|Ausgewähltes Element öffnen...</translation>
        </message>
        <message>
            <source>Online &amp;Edit...</source>
            <translation>Online &amp;bearbeiten...</translation>
        </message>
        <message>
            <source>Online Edit...|Online Edit Selected Item...</source>
            <translation>Online bearbeiten...|Ausgewähltes Element online bearbeiten...</translation>
        </message>
        <message>
            <source>&amp;Print...</source>
            <translation>&amp;Drucken...</translation>
        </message>
        <message>
            <source>Print...|Print Selected Item...</source>
            <translation>Drucken...|Ausgewähltes Element drucken...</translation>
        </message>
        <message>
            <source>&amp;Up One Level</source>
            <translation>Eine Ebene &amp;höher</translation>
        </message>
        <message>
            <source>Up One Level|Go up One Level</source>
            <translation>Eine Ebene höher|Eine Ebene nach oben wechseln</translation>
        </message>
        <message>
            <source>New &amp;Folder...</source>
            <translation>&amp;Neuer Ordner...</translation>
        </message>
        <message>
            <source>New Folder...|Create New Folder...</source>
            <translation>Neuer Ordner...|Neuen Ordner erstellen...</translation>
        </message>
        <message>
            <source>C&amp;hange Folder...</source>
            <translation>Ordner we&amp;chseln...</translation>
        </message>
        <message>
            <source>Change Folder...</source>
            <translation>Ordner wechseln...</translation>
        </message>
        <message>
            <source>&amp;Go to Path</source>
            <translation>Zu &amp;Pfad gehen</translation>
        </message>
        <message>
            <source>Go to Path|Type the Path of a Folder to Go to</source>
            <translation>Zu Pfad gehen|Den Pfad eines Ordners eingeben, zu dem gewechselt werden soll</translation>
        </message>
        <message>
            <source>&amp;Delete</source>
            <translation>Lö&amp;schen</translation>
        </message>
        <message>
            <source>Delete|Delete Selected Items</source>
            <translation>Löschen|Ausgewählte Elemente löschen</translation>
        </message>
        <message>
            <source>Rena&amp;me</source>
            <translation>&amp;Umbenennen</translation>
        </message>
        <message>
            <source>Rename|Rename Selected Item</source>
            <translation>Umbenennen|Ausgewähltes Element umbenennen</translation>
        </message>
        <message>
            <source>Change Per&amp;mission...</source>
            <translation>Be&amp;rechtigungen ändern...</translation>
        </message>
        <message>
            <source>Permission...|Change Permissions of Selected Items...</source>
            <translation>Berechtigungen...|Berechtigungen der ausgewählten Elemente ändern...</translation>
        </message>
        <message>
            <source>&amp;Filtering...</source>
            <translation>Fil&amp;tern...</translation>
        </message>
        <message>
            <source>Filtering...|Filtering Files...</source>
            <translation>Filtern...|Dateien filtern...</translation>
        </message>
        <message>
            <source>P&amp;roperties...</source>
            <translation>Ei&amp;genschaften...</translation>
        </message>
        <message>
            <source>Properties...</source>
            <translation>Eigenschaften...</translation>
        </message>
        <message>
            <source>&amp;Close</source>
            <translation>Schl&amp;ießen</translation>
        </message>
        <message>
            <source>Close</source>
            <translation>Schließen</translation>
        </message>
        <message>
            <source>Cu&amp;t</source>
            <translation>Aus&amp;schneiden</translation>
        </message>
        <message>
            <source>Cut</source>
            <translation>Ausschneiden</translation>
        </message>
        <message>
            <source>&amp;Copy</source>
            <translation>&amp;Kopieren</translation>
        </message>
        <message>
            <source>Copy|Copy Selected Items to Clipboard</source>
            <translation>Kopieren|Ausgewählte Elemente in die Zwischenablage kopieren</translation>
        </message>
        <message>
            <source>&amp;Paste</source>
            <translation>&amp;Einfügen</translation>
        </message>
        <message>
            <source>Paste|Paste from Clipboard</source>
            <translation>Einfügen|Aus der Zwischenablage einfügen</translation>
        </message>
        <message>
            <source>Copy &amp;URL</source>
            <translation>URL k&amp;opieren</translation>
        </message>
        <message>
            <source>Copy URL|Copy Selected Item's URL to Clipboard</source>
            <translation>URL kopieren|Die URL des ausgewählten Elements in die Zwischenablage kopieren</translation>
        </message>
        <message>
            <source>Select &amp;All</source>
            <translation>&amp;Alles auswählen</translation>
        </message>
        <message>
            <source>Select All</source>
            <translation>Alles auswählen</translation>
        </message>
        <message>
            <source>&amp;Invert Selection</source>
            <translation>Auswahl &amp;umkehren</translation>
        </message>
        <message>
            <source>Invert Selection</source>
            <translation>Auswahl umkehren</translation>
        </message>
        <message>
            <source>Log &amp;Panel</source>
            <translation>&amp;Protokollbereich</translation>
        </message>
        <message>
            <source>Log Panel|Toggle Log Panel Visibility</source>
            <translation>Protokollbereich|Protokollbereich ein- oder ausblenden</translation>
        </message>
        <message>
            <source>&amp;Quote Command Panel</source>
            <translation>&amp;Befehlseingabe</translation>
        </message>
        <message>
            <source>Quote Command Panel|Toggle Quote Command Panel Visibility</source>
            <translation>Befehlseingabe|Bereich für FTP-Befehle ein- oder ausblenden</translation>
        </message>
        <message>
            <source>Lar&amp;ge Icons</source>
            <translation>&amp;Große Symbole</translation>
        </message>
        <message>
            <source>Large Icons|View File List with Large Icons Style</source>
            <translation>Große Symbole|Dateiliste mit großen Symbolen anzeigen</translation>
        </message>
        <message>
            <source>S&amp;mall Icons</source>
            <translation>&amp;Kleine Symbole</translation>
        </message>
        <message>
            <source>Small Icons|View File List with Small Icons Style</source>
            <translation>Kleine Symbole|Dateiliste mit kleinen Symbolen anzeigen</translation>
        </message>
        <message>
            <source>&amp;List</source>
            <translation>&amp;Liste</translation>
        </message>
        <message>
            <source>List|View File List with List Style</source>
            <translation>Liste|Dateiliste als Liste anzeigen</translation>
        </message>
        <message>
            <source>&amp;Details</source>
            <translation>&amp;Details</translation>
        </message>
        <message>
            <source>Details|View File List with Details Style</source>
            <translation>Details|Dateiliste mit Details anzeigen</translation>
        </message>
        <message>
            <source>View Style</source>
            <translation>Ansicht</translation>
        </message>
        <message>
            <source>View Style|View File List with</source>
            <translation>Ansicht|Dateiliste anzeigen als</translation>
        </message>
        <message>
            <source>by &amp;Name</source>
            <translation>nach &amp;Name</translation>
        </message>
        <message>
            <source>Name|Arrange Icons by Name</source>
            <translation>Name|Symbole nach Name anordnen</translation>
        </message>
        <message>
            <source>by &amp;Type</source>
            <translation>nach &amp;Typ</translation>
        </message>
        <message>
            <source>Type|Arrange Icons by Type</source>
            <translation>Typ|Symbole nach Typ anordnen</translation>
        </message>
        <message>
            <source>by Si&amp;ze</source>
            <translation>nach &amp;Größe</translation>
        </message>
        <message>
            <source>Size|Arrange Icons by Size</source>
            <translation>Größe|Symbole nach Größe anordnen</translation>
        </message>
        <message>
            <source>by &amp;Date</source>
            <translation>nach &amp;Datum</translation>
        </message>
        <message>
            <source>Date|Arrange Icons by Date</source>
            <translation>Datum|Symbole nach Datum anordnen</translation>
        </message>
        <message>
            <source>by &amp;Permission</source>
            <translation>nach &amp;Berechtigungen</translation>
        </message>
        <message>
            <source>Permission|Arrange Icons by Permission</source>
            <translation>Berechtigungen|Symbole nach Berechtigungen anordnen</translation>
        </message>
        <message>
            <source>Arrange Icons</source>
            <translation>Symbole anordnen</translation>
        </message>
        <message>
            <source>&amp;Refresh</source>
            <translation>Aktualisie&amp;ren</translation>
        </message>
        <message>
            <source>Refresh|Refresh Folder Tree and File List</source>
            <translation>Aktualisieren|Ordnerbaum und Dateiliste aktualisieren</translation>
        </message>
        <message>
            <source>Server &amp;Information...</source>
            <translation>Server&amp;informationen...</translation>
        </message>
        <message>
            <source>Server Information...|View Server Information Dialog Box</source>
            <translation>Serverinformationen...|Dialog mit Serverinformationen anzeigen</translation>
        </message>
        <message>
            <source>FTP Ra&amp;w List...</source>
            <translation>FTP-R&amp;ohliste...</translation>
        </message>
        <message>
            <source>FTP Raw List...</source>
            <translation>FTP-Rohliste...</translation>
        </message>
        <message>
            <source>&amp;Abort</source>
            <translation>&amp;Abbrechen</translation>
        </message>
        <message>
            <source>Abort|Abort Current FTP Command Processing</source>
            <translation>Abbrechen|Laufenden FTP-Befehl abbrechen</translation>
        </message>
        <message>
            <source>&amp;Reconnect</source>
            <translation>&amp;Neu verbinden</translation>
        </message>
        <message>
            <source>Reconnect|Log In Again to the Server</source>
            <translation>Neu verbinden|Erneut beim Server anmelden</translation>
        </message>
        <message>
            <source>Site &amp;Properties...</source>
            <translation>Server-&amp;Eigenschaften...</translation>
        </message>
        <message>
            <source>Site Properties|Edit the Site of this Window</source>
            <translation>Server-Eigenschaften|Den Server dieses Fensters bearbeiten</translation>
        </message>
        <message>
            <source>Resuming Transfer</source>
            <translation>Übertragung fortsetzen</translation>
        </message>
        <message>
            <source>Resuming|Resuming Transfer</source>
            <translation>Fortsetzen|Abgebrochene Übertragungen fortsetzen</translation>
        </message>
        <message>
            <source>AS&amp;CII</source>
            <translation>AS&amp;CII</translation>
        </message>
        <message>
            <source>ASCII|ASCII Transfer Type</source>
            <translation>ASCII|Übertragungsart ASCII</translation>
        </message>
        <message>
            <source>&amp;Binary</source>
            <translation>&amp;Binär</translation>
        </message>
        <message>
            <source>Binary|Binary Transfer Type</source>
            <translation>Binär|Übertragungsart binär</translation>
        </message>
        <message>
            <source>Au&amp;to</source>
            <translation>A&amp;utomatisch</translation>
        </message>
        <message>
            <source>Auto|Auto Transfer Type</source>
            <translation>Automatisch|Übertragungsart automatisch</translation>
        </message>
        <message>
            <source>Transfer Type</source>
            <translation>Übertragungsart</translation>
        </message>
        <message>
            <source>&amp;Telnet...</source>
            <translation>&amp;Telnet...</translation>
        </message>
        <message>
            <source>Telnet...|Telnet to FTP Server</source>
            <translation>Telnet...|Telnet-Verbindung zum FTP-Server</translation>
        </message>
        <message>
            <source>&amp;Copy Log</source>
            <translation>Protokoll &amp;kopieren</translation>
        </message>
        <message>
            <source>Copy Log|Copy Log to Clipboard</source>
            <translation>Protokoll kopieren|Protokoll in die Zwischenablage kopieren</translation>
        </message>
        <message>
            <source>&amp;File</source>
            <translation>&amp;Datei</translation>
        </message>
        <message>
            <source>&amp;Edit</source>
            <translation>&amp;Bearbeiten</translation>
        </message>
        <message>
            <source>Arrange &amp;Icons</source>
            <translation>Symbole &amp;anordnen</translation>
        </message>
        <message>
            <source>&amp;View</source>
            <translation>&amp;Ansicht</translation>
        </message>
        <message>
            <source>&amp;Tools</source>
            <translation>E&amp;xtras</translation>
        </message>
        <message>
            <source>&amp;Compare Folders</source>
            <translation>Ordner &amp;vergleichen</translation>
        </message>
        <message>
            <source>Compare Folders|Mark What Differs Between the Local and the Remote Folder</source>
            <translation>Ordner vergleichen|Markieren, was sich zwischen dem lokalen und dem entfernten Ordner unterscheidet</translation>
        </message>
        <message>
            <source>S&amp;ynchronized Browsing</source>
            <translation>S&amp;ynchron navigieren</translation>
        </message>
        <message>
            <source>Synchronized Browsing|Browse the Local and the Remote Folder in Step</source>
            <translation>Synchron navigieren|Den lokalen und den entfernten Ordner im Gleichschritt durchsuchen</translation>
        </message>
        <message>
            <source>&amp;Synchronize...</source>
            <translation>&amp;Synchronisieren...</translation>
        </message>
        <message>
            <source>Synchronize...|Synchronize a Local Folder with the Server's Folder</source>
            <translation>Synchronisieren...|Einen lokalen Ordner mit dem Ordner des Servers abgleichen</translation>
        </message>
    </context>
    <context>
        <name>TRemoteExpForm</name>
        <message>
            <source>  Folders</source>
            <translation>  Ordner</translation>
        </message>
        <message>
            <source>Folders</source>
            <translation>Ordner</translation>
        </message>
        <message>
            <source>Folders visited</source>
            <translation>Besuchte Ordner</translation>
        </message>
        <message>
            <source>The folders shown before; pick one to go back to it</source>
            <translation>Die zuvor angezeigten Ordner; wählen Sie einen aus, um zu ihm zurückzukehren</translation>
        </message>
        <message>
            <source>Folder tree</source>
            <translation>Ordnerbaum</translation>
        </message>
        <message>
            <source>The server's folders; the selected one is shown in the file list</source>
            <translation>Die Ordner des Servers; der ausgewählte wird in der Dateiliste angezeigt</translation>
        </message>
        <message>
            <source>  Files</source>
            <translation>  Dateien</translation>
        </message>
        <message>
            <source>Files</source>
            <translation>Dateien</translation>
        </message>
        <message>
            <source>File list status</source>
            <translation>Status der Dateiliste</translation>
        </message>
        <message>
            <source>What the folder shown holds</source>
            <translation>Inhalt des angezeigten Ordners</translation>
        </message>
        <message>
            <source>What is selected</source>
            <translation>Auswahl</translation>
        </message>
        <message>
            <source>Log</source>
            <translation>Protokoll</translation>
        </message>
        <message>
            <source>The dialogue with the server and the window's notices</source>
            <translation>Der Dialog mit dem Server und die Hinweise des Fensters</translation>
        </message>
        <message>
            <source>Path:</source>
            <translation>Pfad:</translation>
        </message>
        <message>
            <source>The folder shown. Type a path (absolute, or from the folder shown) and press Enter to go there.</source>
            <translation>Der angezeigte Ordner. Geben Sie einen Pfad ein (absolut oder vom angezeigten Ordner aus) und drücken Sie die Eingabetaste, um dorthin zu wechseln.</translation>
        </message>
        <message>
            <source>Tool Bar</source>
            <translation>Werkzeugleiste</translation>
        </message>
        <message>
            <source>The log cannot be written to a file: %1</source>
            <translation>Das Protokoll kann nicht in eine Datei geschrieben werden: %1</translation>
        </message>
        <message>
            <source>The initial folder cannot be used: %1</source>
            <translation>Der Startordner kann nicht verwendet werden: %1</translation>
        </message>
        <message>
            <source>The log file is no longer written: %1</source>
            <translation>Die Protokolldatei wird nicht mehr geschrieben: %1</translation>
        </message>
        <message>
            <source>Authenticate</source>
            <translation>Anmeldung</translation>
        </message>
        <message>
            <source>user name</source>
            <translation>Benutzername</translation>
        </message>
        <message>
            <source>password</source>
            <translation>Passwort</translation>
        </message>
        <message>
            <source>User Name:</source>
            <translation>Benutzername:</translation>
        </message>
        <message>
            <source>Password:</source>
            <translation>Passwort:</translation>
        </message>
        <message>
            <source>The server does not offer TLS: this connection is not encrypted; the password was sent in plain text.</source>
            <translation>Der Server bietet kein TLS an: Diese Verbindung ist nicht verschlüsselt; das Passwort wurde im Klartext gesendet.</translation>
        </message>
        <message>
            <source>The server does not offer TLS: this connection is not encrypted; the login needed no password, but listings and files travel in plain text.</source>
            <translation>Der Server bietet kein TLS an: Diese Verbindung ist nicht verschlüsselt; die Anmeldung brauchte kein Passwort, aber Ordnerlisten und Dateien werden im Klartext übertragen.</translation>
        </message>
        <message>
            <source>The login folder cannot be read: %1</source>
            <translation>Der Anmeldeordner kann nicht gelesen werden: %1</translation>
        </message>
        <message>
            <source>The connection to %1 was lost</source>
            <translation>Die Verbindung zu %1 wurde unterbrochen</translation>
        </message>
        <message>
            <source>The connection to %1 was lost (%2)</source>
            <translation>Die Verbindung zu %1 wurde unterbrochen (%2)</translation>
        </message>
        <message>
            <source>Reconnecting...</source>
            <translation>Verbindung wird neu aufgebaut ...</translation>
        </message>
        <message>
            <source>Remote Explorer %1</source>
            <translation>Server-Explorer %1</translation>
        </message>
        <message>
            <source>folder name</source>
            <translation>Ordnername</translation>
        </message>
        <message>
            <source>Change Folder</source>
            <translation>Ordner wechseln</translation>
        </message>
        <message>
            <source>Folder Name or Path:</source>
            <translation>Ordnername oder Pfad:</translation>
        </message>
        <message>
            <source>Filtering</source>
            <translation>Filtern</translation>
        </message>
        <message>
            <source>Filter:</source>
            <translation>Filter:</translation>
        </message>
        <message>
            <source>The command cannot be sent: %1</source>
            <translation>Der Befehl kann nicht gesendet werden: %1</translation>
        </message>
        <message>
            <source>Reading the password of the site from the keyring...</source>
            <translation>Passwort des Servers wird aus dem Schlüsselbund gelesen ...</translation>
        </message>
        <message>
            <source>The keyring is locked or refused to give the password; it is asked for instead.</source>
            <translation>Der Schlüsselbund ist gesperrt oder hat das Passwort verweigert; es wird stattdessen abgefragt.</translation>
        </message>
        <message>
            <source>No keyring is available to read the password from; it is asked for instead.</source>
            <translation>Kein Schlüsselbund verfügbar, aus dem das Passwort gelesen werden kann; es wird stattdessen abgefragt.</translation>
        </message>
        <message>
            <source>The password cannot be read from the keyring (%1); it is asked for instead.</source>
            <translation>Das Passwort kann nicht aus dem Schlüsselbund gelesen werden (%1); es wird stattdessen abgefragt.</translation>
        </message>
        <message>
            <source>Reading the password from the keyring was aborted; Reconnect logs in.</source>
            <translation>Das Lesen des Passworts aus dem Schlüsselbund wurde abgebrochen; „Neu verbinden“ meldet an.</translation>
        </message>
        <message>
            <source>This server&apos;s protocol has no raw commands to send</source>
            <translation>Das Protokoll dieses Servers kennt keine direkten Befehle</translation>
        </message>
        <message>
            <source>This server&apos;s protocol carries every file as it is: no text mode</source>
            <translation>Das Protokoll dieses Servers überträgt jede Datei unverändert: kein Textmodus</translation>
        </message>
    </context>
    <context>
        <name>TRemoteFileCommands</name>
        <message>
            <source>Remote Explorer</source>
            <translation>Server-Explorer</translation>
        </message>
        <message>
            <source>new name</source>
            <translation>neuer Name</translation>
        </message>
        <message>
            <source>folder name</source>
            <translation>Ordnername</translation>
        </message>
        <message>
            <source>New Folder</source>
            <translation>Neuer Ordner</translation>
        </message>
        <message>
            <source>Folder Name:</source>
            <translation>Ordnername:</translation>
        </message>
        <message>
            <source>Are you sure to delete [%1]?</source>
            <translation>Möchten Sie [%1] wirklich löschen?</translation>
        </message>
        <message>
            <source>Are you sure to delete the folder [%1]?</source>
            <translation>Möchten Sie den Ordner [%1] wirklich löschen?</translation>
        </message>
        <message>
            <source>Everything in it is deleted with it.</source>
            <translation>Sein gesamter Inhalt wird mit gelöscht.</translation>
        </message>
        <message numerus="yes">
            <source>Are you sure to delete %Ln selected items?</source>
            <translation>
                <numerusform>Möchten Sie %Ln ausgewähltes Element wirklich löschen?</numerusform>
                <numerusform>Möchten Sie %Ln ausgewählte Elemente wirklich löschen?</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <source>%Ln of them are folders: everything in them is deleted with them.</source>
            <translation>
                <numerusform>%Ln davon ist ein Ordner: Sein gesamter Inhalt wird mit gelöscht.</numerusform>
                <numerusform>%Ln davon sind Ordner: Ihr gesamter Inhalt wird mit gelöscht.</numerusform>
            </translation>
        </message>
        <message>
            <source>Cannot delete folder link.</source>
            <translation>Eine Verknüpfung auf einen Ordner kann nicht gelöscht werden.</translation>
        </message>
    </context>
    <context>
        <name>TRemotePairSide</name>
        <message>
            <source>The folder name cannot be used: %1</source>
            <translation>Der Ordnername kann nicht verwendet werden: %1</translation>
        </message>
        <message>
            <source>Synchronized browsing ended: the folder could not be created on the server.</source>
            <translation>Synchrones Navigieren beendet: Der Ordner konnte auf dem Server nicht erstellt werden.</translation>
        </message>
    </context>
    <context>
        <name>TRemotePathNavigator</name>
        <message>
            <source>The path cannot be used: %1</source>
            <translation>Der Pfad kann nicht verwendet werden: %1</translation>
        </message>
        <message>
            <source>Cannot go to "%1": the window has not logged in yet.</source>
            <translation>Wechsel zu „%1“ nicht möglich: Das Fenster ist noch nicht angemeldet.</translation>
        </message>
        <message>
            <source>Cannot go to "%1" now: the window is busy with another request.</source>
            <translation>Wechsel zu „%1“ jetzt nicht möglich: Das Fenster ist mit einer anderen Anfrage beschäftigt.</translation>
        </message>
        <message>
            <source>Cannot open the folder "%1": %2</source>
            <translation>Der Ordner „%1“ kann nicht geöffnet werden: %2</translation>
        </message>
        <message>
            <source>the server refused it.</source>
            <translation>der Server hat es abgelehnt.</translation>
        </message>
    </context>
    <context>
        <name>TRemotePropertiesForm</name>
        <message>
            <source>Properties</source>
            <translation>Eigenschaften</translation>
        </message>
        <message>
            <source>Type:</source>
            <translation>Typ:</translation>
        </message>
        <message>
            <source>Path:</source>
            <translation>Pfad:</translation>
        </message>
        <message>
            <source>Size:</source>
            <translation>Größe:</translation>
        </message>
        <message>
            <source>Date:</source>
            <translation>Datum:</translation>
        </message>
        <message>
            <source>Permission:</source>
            <translation>Berechtigungen:</translation>
        </message>
        <message>
            <source>Link to:</source>
            <translation>Verknüpfung zu:</translation>
        </message>
        <message>
            <source>Not a link</source>
            <translation>Keine Verknüpfung</translation>
        </message>
    </context>
    <context>
        <name>TRemoteStatusBar</name>
        <message>
            <source>Status Bar</source>
            <translation>Statusleiste</translation>
        </message>
        <message>
            <source>Size of the file being transferred</source>
            <translation>Größe der übertragenen Datei</translation>
        </message>
        <message>
            <source>Position in the file</source>
            <translation>Position in der Datei</translation>
        </message>
        <message>
            <source>Transfer rate</source>
            <translation>Übertragungsrate</translation>
        </message>
        <message>
            <source>Time left</source>
            <translation>Verbleibende Zeit</translation>
        </message>
        <message>
            <source>Part of the file done</source>
            <translation>Erledigter Teil der Datei</translation>
        </message>
    </context>
    <context>
        <name>TRemoteTimeReader</name>
        <message>
            <source>Cannot connect: %1</source>
            <translation>Verbindung nicht möglich: %1</translation>
        </message>
        <message>
            <source>The connection failed: %1</source>
            <translation>Die Verbindung ist fehlgeschlagen: %1</translation>
        </message>
        <message>
            <source>The server does not tell exact file times.</source>
            <translation>Der Server nennt keine genauen Dateizeiten.</translation>
        </message>
    </context>
    <context>
        <name>TRemoteTransfers</name>
        <message>
            <source>Download the selected item(s) to the folder:</source>
            <translation>Ausgewählte Elemente in diesen Ordner herunterladen:</translation>
        </message>
        <message>
            <source>Remote Explorer</source>
            <translation>Server-Explorer</translation>
        </message>
        <message>
            <source>Busy on processing. Do you want to download the selected item(s) in Queue?</source>
            <translation>Das Fenster ist beschäftigt. Möchten Sie die ausgewählten Elemente über die Warteschlange herunterladen?</translation>
        </message>
        <message>
            <source>Cannot download into [%1]: there is no such folder.</source>
            <translation>Herunterladen nach [%1] nicht möglich: Diesen Ordner gibt es nicht.</translation>
        </message>
        <message>
            <source>Cannot download into [%1]: %2</source>
            <translation>Herunterladen nach [%1] nicht möglich: %2</translation>
        </message>
        <message>
            <source>The transfer queue is not available.</source>
            <translation>Die Warteschlange ist nicht verfügbar.</translation>
        </message>
        <message>
            <source>Cannot create a private temporary folder in [%1]: %2</source>
            <translation>In [%1] kann kein privater temporärer Ordner angelegt werden: %2</translation>
        </message>
        <message>
            <source>The online editor is not available.</source>
            <translation>Der Online-Editor ist nicht verfügbar.</translation>
        </message>
        <message>
            <source>Download failed: %1</source>
            <translation>Herunterladen fehlgeschlagen: %1</translation>
        </message>
        <message>
            <source>Upload failed: %1</source>
            <translation>Hochladen fehlgeschlagen: %1</translation>
        </message>
    </context>
    <context>
        <name>TSecretStore</name>
        <message>
            <source>No keyring is available: %1</source>
            <translation>Kein Schlüsselbund verfügbar: %1</translation>
        </message>
        <message>
            <source>The keyring entry has no name.</source>
            <translation>Der Schlüsselbund-Eintrag hat keinen Namen.</translation>
        </message>
        <message>
            <source>The keyring entry's name contains a NUL character.</source>
            <translation>Der Name des Schlüsselbund-Eintrags enthält ein NUL-Zeichen.</translation>
        </message>
        <message>
            <source>The secret contains a NUL character; the keyring cannot keep it.</source>
            <translation>Das Geheimnis enthält ein NUL-Zeichen; der Schlüsselbund kann es nicht speichern.</translation>
        </message>
        <message>
            <source>there is no session bus.</source>
            <translation>es gibt keinen Sitzungsbus.</translation>
        </message>
        <message>
            <source>nothing on the session bus keeps secrets.</source>
            <translation>kein Dienst auf dem Sitzungsbus speichert Geheimnisse.</translation>
        </message>
        <message>
            <source>The keyring is locked.</source>
            <translation>Der Schlüsselbund ist gesperrt.</translation>
        </message>
    </context>
    <context>
        <name>TSecurityIndicator</name>
        <message>
            <source>Not connected</source>
            <translation>Nicht verbunden</translation>
        </message>
        <message>
            <source>Not encrypted: the password and files travel in plain text</source>
            <translation>Nicht verschlüsselt: Passwort und Dateien werden im Klartext übertragen</translation>
        </message>
        <message>
            <source>Control connection: %1
Data connections: encrypted</source>
            <translation>Steuerverbindung: %1
Datenverbindungen: verschlüsselt</translation>
        </message>
        <message>
            <source>Control connection: %1
Data connections: not encrypted</source>
            <translation>Steuerverbindung: %1
Datenverbindungen: nicht verschlüsselt</translation>
        </message>
        <message>
            <source>Encrypted connection</source>
            <translation>Verschlüsselte Verbindung</translation>
        </message>
        <message>
            <source>Connection not encrypted</source>
            <translation>Verbindung nicht verschlüsselt</translation>
        </message>
        <message>
            <source>Encrypted by SSH: logins, listings and files</source>
            <translation>Durch SSH verschlüsselt: Anmeldung, Listen und Dateien</translation>
        </message>
        <message>
            <source>Encrypted by SSH (%1): logins, listings and files</source>
            <translation>Durch SSH verschlüsselt (%1): Anmeldung, Listen und Dateien</translation>
        </message>
        <message>
            <source>%1
Host key: %2 %3</source>
            <translation>%1
Host-Schlüssel: %2 %3</translation>
        </message>
    </context>
    <context>
        <name>TServerInfoForm</name>
        <message>
            <source>Server Information</source>
            <translation>Serverinformationen</translation>
        </message>
        <message>
            <source>Host Name:</source>
            <translation>Hostname:</translation>
        </message>
        <message>
            <source>Port:</source>
            <translation>Port:</translation>
        </message>
        <message>
            <source>IP Address:</source>
            <translation>IP-Adresse:</translation>
        </message>
        <message>
            <source>Server Type:</source>
            <translation>Servertyp:</translation>
        </message>
        <message>
            <source>Server Supports Resuming Transfer</source>
            <translation>Der Server unterstützt das Fortsetzen von Übertragungen</translation>
        </message>
        <message>
            <source>Server Does not Support Resuming Transfer</source>
            <translation>Der Server unterstützt das Fortsetzen von Übertragungen nicht</translation>
        </message>
    </context>
    <context>
        <name>TSiteBookForm</name>
        <message>
            <source>It holds %1 and %2.</source>
            <translation>Er enthält %1 und %2.</translation>
        </message>
        <message numerus="yes">
            <source>%Ln sites</source>
            <translation>
                <numerusform>%Ln Server</numerusform>
                <numerusform>%Ln Server</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <source>%Ln folders</source>
            <translation>
                <numerusform>%Ln Ordner</numerusform>
                <numerusform>%Ln Ordner</numerusform>
            </translation>
        </message>
        <message>
            <source>Site Book</source>
            <translation>Serverliste</translation>
        </message>
        <message>
            <source>&amp;Connect...</source>
            <translation>&amp;Verbinden...</translation>
        </message>
        <message>
            <source>Connect...|Connect to Selected Site...</source>
            <translation>Verbinden...|Mit dem ausgewählten Server verbinden...</translation>
        </message>
        <message>
            <source>&amp;Quick Connect...</source>
            <translation>&amp;Schnellverbindung...</translation>
        </message>
        <message>
            <source>Quick Connect...</source>
            <translation>Schnellverbindung...</translation>
        </message>
        <message>
            <source>New &amp;Folder</source>
            <translation>Neuer &amp;Ordner</translation>
        </message>
        <message>
            <source>New Folder|Make New Folder</source>
            <translation>Neuer Ordner|Einen neuen Ordner anlegen</translation>
        </message>
        <message>
            <source>New &amp;Site...</source>
            <translation>&amp;Neuer Server...</translation>
        </message>
        <message>
            <source>New Site...|Make New Site...</source>
            <translation>Neuer Server...|Einen neuen Server anlegen...</translation>
        </message>
        <message>
            <source>&amp;Delete</source>
            <translation>&amp;Löschen</translation>
        </message>
        <message>
            <source>Delete|Delete Selected Node</source>
            <translation>Löschen|Den ausgewählten Eintrag löschen</translation>
        </message>
        <message>
            <source>Rena&amp;me</source>
            <translation>&amp;Umbenennen</translation>
        </message>
        <message>
            <source>Rename|Rename Selected Node</source>
            <translation>Umbenennen|Den ausgewählten Eintrag umbenennen</translation>
        </message>
        <message>
            <source>P&amp;roperties...</source>
            <translation>&amp;Eigenschaften...</translation>
        </message>
        <message>
            <source>Properties...|View Selected Site Properties...</source>
            <translation>Eigenschaften...|Die Eigenschaften des ausgewählten Servers anzeigen...</translation>
        </message>
        <message>
            <source>&amp;Hide</source>
            <translation>&amp;Ausblenden</translation>
        </message>
        <message>
            <source>Hide|Hide Site Book</source>
            <translation>Ausblenden|Die Serverliste ausblenden</translation>
        </message>
        <message>
            <source>&amp;Ping...</source>
            <translation>&amp;Ping...</translation>
        </message>
        <message>
            <source>Ping...|Ping to Selected Site...</source>
            <translation>Ping...|Den ausgewählten Server anpingen...</translation>
        </message>
        <message>
            <source>&amp;Telnet...</source>
            <translation>&amp;Telnet...</translation>
        </message>
        <message>
            <source>Telnet...|Telnet to Selected Site...</source>
            <translation>Telnet...|Eine Telnet-Verbindung zum ausgewählten Server öffnen...</translation>
        </message>
        <message>
            <source>Site Book tool bar</source>
            <translation>Werkzeugleiste der Serverliste</translation>
        </message>
        <message>
            <source>Commands for the selected site or folder</source>
            <translation>Befehle für den ausgewählten Server oder Ordner</translation>
        </message>
        <message>
            <source>&amp;Site</source>
            <translation>&amp;Server</translation>
        </message>
        <message>
            <source>&amp;Tools</source>
            <translation>E&amp;xtras</translation>
        </message>
        <message>
            <source>Sites</source>
            <translation>Server</translation>
        </message>
        <message>
            <source>The saved sites in their folders. Enter connects to a site, F2 renames, Delete deletes.</source>
            <translation>Die gespeicherten Server in ihren Ordnern. Eingabe verbindet mit einem Server, F2 benennt um, Entf löscht.</translation>
        </message>
        <message>
            <source>Selected site</source>
            <translation>Ausgewählter Server</translation>
        </message>
        <message>
            <source>The user and host of the selected site</source>
            <translation>Benutzer und Host des ausgewählten Servers</translation>
        </message>
        <message>
            <source>Remote explorer windows are not available.</source>
            <translation>Server-Explorer-Fenster sind nicht verfügbar.</translation>
        </message>
        <message>
            <source>Quick Connect</source>
            <translation>Schnellverbindung</translation>
        </message>
        <message>
            <source>New Folder #%1</source>
            <translation>Neuer Ordner #%1</translation>
        </message>
        <message>
            <source>New Site</source>
            <translation>Neuer Server</translation>
        </message>
        <message>
            <source>Site Book Create Error</source>
            <translation>Serverliste: Fehler beim Anlegen</translation>
        </message>
        <message>
            <source>New name [%1] already exists! Use another name.</source>
            <translation>Der neue Name [%1] existiert bereits. Bitte wählen Sie einen anderen Namen.</translation>
        </message>
        <message>
            <source>Cannot open key for [%1].</source>
            <translation>Der Schlüssel für [%1] kann nicht geöffnet werden.</translation>
        </message>
        <message>
            <source>Are you sure to delete [%1]?</source>
            <translation>Möchten Sie [%1] wirklich löschen?</translation>
        </message>
        <message>
            <source>Site Book Delete Confirm</source>
            <translation>Serverliste: Löschen bestätigen</translation>
        </message>
        <message>
            <source>Site Book Delete Error</source>
            <translation>Serverliste: Fehler beim Löschen</translation>
        </message>
        <message>
            <source>Cannot delete [%1].</source>
            <translation>[%1] kann nicht gelöscht werden.</translation>
        </message>
        <message>
            <source>Site Book Rename Error</source>
            <translation>Serverliste: Fehler beim Umbenennen</translation>
        </message>
        <message>
            <source>Cannot rename from [%1] to [%2]: a name must not be blank nor contain a backslash.</source>
            <translation>[%1] kann nicht in [%2] umbenannt werden: Ein Name darf weder leer sein noch einen umgekehrten Schrägstrich enthalten.</translation>
        </message>
        <message>
            <source>Cannot rename from [%1] to [%2].</source>
            <translation>[%1] kann nicht in [%2] umbenannt werden.</translation>
        </message>
        <message>
            <source>New name [%1] already exists.</source>
            <translation>Der neue Name [%1] existiert bereits.</translation>
        </message>
        <message>
            <source>Import from File&amp;Zilla...</source>
            <translation>Aus File&amp;Zilla importieren...</translation>
        </message>
        <message>
            <source>Import from FileZilla...|Import the sites of FileZilla's site manager into the selected folder...</source>
            <translation>Aus FileZilla importieren...|Die Server aus dem Servermanager von FileZilla in den ausgewählten Ordner importieren...</translation>
        </message>
        <message>
            <source>&amp;Import...</source>
            <translation>&amp;Importieren...</translation>
        </message>
        <message>
            <source>Import...|Import a site list into the selected folder...</source>
            <translation>Importieren...|Eine Serverliste in den ausgewählten Ordner importieren...</translation>
        </message>
        <message>
            <source>E&amp;xport...</source>
            <translation>E&amp;xportieren...</translation>
        </message>
        <message>
            <source>Export...|Save the selected folder's sites to a file, without passwords...</source>
            <translation>Exportieren...|Die Server des ausgewählten Ordners ohne Passwörter in einer Datei speichern...</translation>
        </message>
        <message>
            <source>Import from FileZilla</source>
            <translation>Aus FileZilla importieren</translation>
        </message>
        <message>
            <source>FileZilla site manager (sitemanager.xml);;XML files (*.xml);;All files (*)</source>
            <translation>FileZilla-Servermanager (sitemanager.xml);;XML-Dateien (*.xml);;Alle Dateien (*)</translation>
        </message>
        <message>
            <source>Import Site List</source>
            <translation>Serverliste importieren</translation>
        </message>
        <message>
            <source>Site lists (*.json);;All files (*)</source>
            <translation>Serverlisten (*.json);;Alle Dateien (*)</translation>
        </message>
        <message>
            <source>Export Site List</source>
            <translation>Serverliste exportieren</translation>
        </message>
        <message>
            <source>Site Book Export Error</source>
            <translation>Serverliste: Fehler beim Exportieren</translation>
        </message>
        <message>
            <source>Sites saved to %1 (without passwords).</source>
            <translation>Server in %1 gespeichert (ohne Passwörter).</translation>
        </message>
        <message>
            <source>Site Book Import</source>
            <translation>Serverliste: Importieren</translation>
        </message>
        <message>
            <source>Nothing was imported. %1</source>
            <translation>Es wurde nichts importiert. %1</translation>
        </message>
        <message>
            <source>Imported %1 in %2.</source>
            <translation>%1 in %2 importiert.</translation>
        </message>
        <message>
            <source>Imported %1 in %2; skipped %3:</source>
            <translation>%1 in %2 importiert; %3 übersprungen:</translation>
        </message>
        <message>
            <source>and %1 more (see the details)</source>
            <translation>und %1 weitere (siehe Details)</translation>
        </message>
        <message>
            <source>Some sites were changed on the way in; the details say how.</source>
            <translation>Einige Server wurden beim Importieren geändert; die Details sagen, wie.</translation>
        </message>
        <message>
            <source>Imported %1.</source>
            <translation>%1 importiert.</translation>
        </message>
        <message>
            <source>Imported %1; skipped %2:</source>
            <translation>%1 importiert; %2 übersprungen:</translation>
        </message>
        <message numerus="yes">
            <source>%Ln site passwords stay in the settings file as plain text: no keyring is available.</source>
            <translation>
                <numerusform>%Ln Server-Passwort bleibt als Klartext in der Einstellungsdatei: Kein Schlüsselbund verfügbar.</numerusform>
                <numerusform>%Ln Server-Passwörter bleiben als Klartext in der Einstellungsdatei: Kein Schlüsselbund verfügbar.</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <source>%Ln site passwords stay in the settings file as plain text: the keyring did not take them (%1).</source>
            <translation>
                <numerusform>%Ln Server-Passwort bleibt als Klartext in der Einstellungsdatei: Der Schlüsselbund hat es nicht angenommen (%1).</numerusform>
                <numerusform>%Ln Server-Passwörter bleiben als Klartext in der Einstellungsdatei: Der Schlüsselbund hat sie nicht angenommen (%1).</numerusform>
            </translation>
        </message>
        <message>
            <source>Site Passwords</source>
            <translation>Server-Passwörter</translation>
        </message>
        <message>
            <source>They move into the keyring at a later start when one is there. This notice is not shown again.</source>
            <translation>Bei einem späteren Start werden sie in den Schlüsselbund verschoben, sobald einer verfügbar ist. Dieser Hinweis wird nicht noch einmal angezeigt.</translation>
        </message>
        <message>
            <source>Putting the imported passwords into the keyring...</source>
            <translation>Die importierten Passwörter werden in den Schlüsselbund übernommen ...</translation>
        </message>
        <message>
            <source>Nothing was imported: the folder %1 is gone.</source>
            <translation>Nichts wurde importiert: Der Ordner %1 existiert nicht mehr.</translation>
        </message>
        <message numerus="yes">
            <source>%Ln passwords were put in the keyring.</source>
            <translation>
                <numerusform>%Ln Passwort wurde in den Schlüsselbund übernommen.</numerusform>
                <numerusform>%Ln Passwörter wurden in den Schlüsselbund übernommen.</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <source>%Ln passwords were kept in the settings file: no keyring is available.</source>
            <translation>
                <numerusform>%Ln Passwort wurde in der Einstellungsdatei behalten: Kein Schlüsselbund verfügbar.</numerusform>
                <numerusform>%Ln Passwörter wurden in der Einstellungsdatei behalten: Kein Schlüsselbund verfügbar.</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <source>%Ln passwords were kept in the settings file: the keyring did not take them (%1).</source>
            <translation>
                <numerusform>%Ln Passwort wurde in der Einstellungsdatei behalten: Der Schlüsselbund hat es nicht angenommen (%1).</numerusform>
                <numerusform>%Ln Passwörter wurden in der Einstellungsdatei behalten: Der Schlüsselbund hat sie nicht angenommen (%1).</numerusform>
            </translation>
        </message>
    </context>
    <context>
        <name>TSitePasswordKeeper</name>
        <message>
            <source>Site Password</source>
            <translation>Server-Passwort</translation>
        </message>
        <message>
            <source>The keyring did not keep the password of [%1]: %2

Save it in the settings file, as plain text, or do not save it and type it when connecting? Until the program ends it stays in memory either way.</source>
            <translation>Der Schlüsselbund hat das Passwort von [%1] nicht aufbewahrt: %2

In der Einstellungsdatei als Klartext speichern oder nicht speichern und beim Verbinden eingeben? Bis zum Programmende bleibt es in beiden Fällen im Speicher.</translation>
        </message>
        <message>
            <source>&amp;Save in the Settings File</source>
            <translation>In der Einstellungsdatei &amp;speichern</translation>
        </message>
        <message>
            <source>Do &amp;Not Save</source>
            <translation>&amp;Nicht speichern</translation>
        </message>
    </context>
    <context>
        <name>TSitePasswords</name>
        <message>
            <source>The site keeps no password in the keyring.</source>
            <translation>Der Server bewahrt kein Passwort im Schlüsselbund auf.</translation>
        </message>
        <message>
            <source>The site has no id yet.</source>
            <translation>Der Server hat noch keine Kennung.</translation>
        </message>
    </context>
    <context>
        <name>TSitePropertiesForm</name>
        <message>
            <source>Site Properties</source>
            <translation>Servereigenschaften</translation>
        </message>
        <message>
            <source>Pages</source>
            <translation>Seiten</translation>
        </message>
        <message>
            <source>General</source>
            <translation>Allgemein</translation>
        </message>
        <message>
            <source>Name:</source>
            <translation>Name:</translation>
        </message>
        <message>
            <source>Location:</source>
            <translation>Ort:</translation>
        </message>
        <message>
            <source>&amp;General</source>
            <translation>&amp;Allgemein</translation>
        </message>
        <message>
            <source>Server</source>
            <translation>Server</translation>
        </message>
        <message>
            <source>Host Name:</source>
            <translation>Hostname:</translation>
        </message>
        <message>
            <source>Port:</source>
            <translation>Port:</translation>
        </message>
        <message>
            <source>Authentication</source>
            <translation>Authentifizierung</translation>
        </message>
        <message>
            <source>Anonymous Login</source>
            <translation>Anonyme Anmeldung</translation>
        </message>
        <message>
            <source>User Name:</source>
            <translation>Benutzername:</translation>
        </message>
        <message>
            <source>Password:</source>
            <translation>Passwort:</translation>
        </message>
        <message>
            <source>&amp;Login</source>
            <translation>A&amp;nmeldung</translation>
        </message>
        <message>
            <source>Connection</source>
            <translation>Verbindung</translation>
        </message>
        <message>
            <source>Login Retry:</source>
            <translation>Anmeldeversuche:</translation>
        </message>
        <message>
            <source>Relogin Delay(sec):</source>
            <translation>Wartezeit vor erneuter Anmeldung (s):</translation>
        </message>
        <message>
            <source>Remember Last &amp;Visit Folder</source>
            <translation>&amp;Zuletzt besuchten Ordner merken</translation>
        </message>
        <message>
            <source>Transfer</source>
            <translation>Übertragung</translation>
        </message>
        <message>
            <source>&amp;Resume Transfer</source>
            <translation>Übertragung &amp;fortsetzen</translation>
        </message>
        <message>
            <source>&amp;Passive Mode</source>
            <translation>&amp;Passiver Modus</translation>
        </message>
        <message>
            <source>&amp;Transfer Type</source>
            <translation>Übertragungs&amp;typ</translation>
        </message>
        <message>
            <source>ASCII</source>
            <translation>ASCII</translation>
        </message>
        <message>
            <source>Binary</source>
            <translation>Binär</translation>
        </message>
        <message>
            <source>Auto</source>
            <translation>Automatisch</translation>
        </message>
        <message>
            <source>&amp;LIST Option:</source>
            <translation>&amp;LIST-Option:</translation>
        </message>
        <message>
            <source>&amp;Advanced</source>
            <translation>&amp;Erweitert</translation>
        </message>
        <message>
            <source>&amp;Connect...</source>
            <translation>Ver&amp;binden...</translation>
        </message>
        <message>
            <source>&amp;OK</source>
            <translation>&amp;OK</translation>
        </message>
        <message>
            <source>&amp;Cancel</source>
            <translation>Abbre&amp;chen</translation>
        </message>
        <message>
            <source>A site name cannot be only blanks.</source>
            <translation>Ein Servername darf nicht nur aus Leerzeichen bestehen.</translation>
        </message>
        <message>
            <source>A site name cannot contain a backslash (\).</source>
            <translation>Ein Servername darf keinen umgekehrten Schrägstrich (\) enthalten.</translation>
        </message>
        <message>
            <source>The name [%1] cannot be used: %2</source>
            <translation>Der Name [%1] kann nicht verwendet werden: %2</translation>
        </message>
        <message>
            <source>The host name cannot be used: it contains %1.</source>
            <translation>Der Hostname kann nicht verwendet werden: Er enthält %1.</translation>
        </message>
        <message>
            <source>The user name cannot be used: it contains %1.</source>
            <translation>Der Benutzername kann nicht verwendet werden: Er enthält %1.</translation>
        </message>
        <message>
            <source>The password cannot be used: it contains %1.</source>
            <translation>Das Passwort kann nicht verwendet werden: Es enthält %1.</translation>
        </message>
        <message>
            <source>The LIST option cannot be used: it contains %1.</source>
            <translation>Die LIST-Option kann nicht verwendet werden: Sie enthält %1.</translation>
        </message>
        <message>
            <source>Do &amp;not save the password (ask when connecting)</source>
            <translation>Pass&amp;wort nicht speichern (beim Verbinden fragen)</translation>
        </message>
        <message>
            <source>&amp;Save in the settings file (as plain text)</source>
            <translation>In der Einstellungsdatei &amp;speichern (als Klartext)</translation>
        </message>
        <message>
            <source>Reading the keyring...</source>
            <translation>Schlüsselbund wird gelesen ...</translation>
        </message>
        <message>
            <source>Looking for the desktop's keyring...</source>
            <translation>Schlüsselbund der Arbeitsumgebung wird gesucht ...</translation>
        </message>
        <message>
            <source>The password is kept in the desktop's keyring.</source>
            <translation>Das Passwort wird im Schlüsselbund der Arbeitsumgebung aufbewahrt.</translation>
        </message>
        <message>
            <source>Passwords cannot be kept safely: no keyring is available.</source>
            <translation>Passwörter können nicht sicher aufbewahrt werden: Kein Schlüsselbund verfügbar.</translation>
        </message>
        <message>
            <source> min</source>
            <translation> Min.</translation>
        </message>
        <message>
            <source>Server &amp;time offset:</source>
            <translation>&amp;Zeitversatz des Servers:</translation>
        </message>
        <message>
            <source>Added to the times the server lists, when comparing folders (MLSD times need none).</source>
            <translation>Wird beim Vergleichen von Ordnern zu den Zeiten addiert, die der Server auflistet (MLSD-Zeiten brauchen keinen).</translation>
        </message>
        <message>
            <source>FTP</source>
            <translation>FTP</translation>
        </message>
        <message>
            <source>FTP over TLS (explicit)</source>
            <translation>FTP über TLS (explizit)</translation>
        </message>
        <message>
            <source>FTP over TLS (implicit)</source>
            <translation>FTP über TLS (implizit)</translation>
        </message>
        <message>
            <source>SFTP</source>
            <translation>SFTP</translation>
        </message>
        <message>
            <source>&amp;Protocol:</source>
            <translation>&amp;Protokoll:</translation>
        </message>
        <message>
            <source>Use &amp;TLS if the server offers it</source>
            <translation>&amp;TLS verwenden, wenn der Server es anbietet</translation>
        </message>
        <message>
            <source>For FTP: unchecked, the password and the files travel unencrypted. FTP over TLS always requires TLS; SFTP is always encrypted.</source>
            <translation>Für FTP: Nicht angekreuzt werden Passwort und Dateien unverschlüsselt übertragen. FTP über TLS verlangt immer TLS; SFTP ist immer verschlüsselt.</translation>
        </message>
        <message>
            <source>SFTP servers have no anonymous login.</source>
            <translation>SFTP-Server haben keine anonyme Anmeldung.</translation>
        </message>
        <message>
            <source>SFTP has no data connections: passive mode is for FTP only.</source>
            <translation>SFTP hat keine Datenverbindungen: Der passive Modus gilt nur für FTP.</translation>
        </message>
        <message>
            <source>SFTP always transfers files unchanged: the transfer type is for FTP only.</source>
            <translation>SFTP überträgt Dateien immer unverändert: Der Übertragungstyp gilt nur für FTP.</translation>
        </message>
        <message>
            <source>SFTP lists folders by itself: the LIST option is for FTP only.</source>
            <translation>SFTP listet Ordner selbst auf: Die LIST-Option gilt nur für FTP.</translation>
        </message>
    </context>
    <context>
        <name>TStatusPanel</name>
        <message>
            <source>Status</source>
            <translation>Status</translation>
        </message>
    </context>
    <context>
        <name>TSyncCommit</name>
        <message>
            <source>Cannot create the folder [%1].</source>
            <translation>Der Ordner [%1] kann nicht erstellt werden.</translation>
        </message>
        <message>
            <source>Cannot move [%1] to the trash: %2</source>
            <translation>[%1] kann nicht in den Papierkorb verschoben werden: %2</translation>
        </message>
        <message>
            <source>Cannot create the folder [%1] on the server: %2</source>
            <translation>Der Ordner [%1] kann auf dem Server nicht erstellt werden: %2</translation>
        </message>
        <message>
            <source>Cannot delete in [%1] on the server: %2</source>
            <translation>In [%1] auf dem Server kann nicht gelöscht werden: %2</translation>
        </message>
        <message>
            <source>The transfer queue is not available.</source>
            <translation>Die Übertragungs-Warteschlange ist nicht verfügbar.</translation>
        </message>
    </context>
    <context>
        <name>TSyncPreviewModel</name>
        <message>
            <source>Upload</source>
            <translation>Hochladen</translation>
        </message>
        <message>
            <source>Download</source>
            <translation>Herunterladen</translation>
        </message>
        <message>
            <source>Create folder on the server</source>
            <translation>Ordner auf dem Server erstellen</translation>
        </message>
        <message>
            <source>Create folder here</source>
            <translation>Ordner hier erstellen</translation>
        </message>
        <message>
            <source>Delete on the server</source>
            <translation>Auf dem Server löschen</translation>
        </message>
        <message>
            <source>Delete here</source>
            <translation>Hier löschen</translation>
        </message>
        <message>
            <source>a folder here and a file on the server</source>
            <translation>hier ein Ordner und auf dem Server eine Datei</translation>
        </message>
        <message>
            <source>a file here and a folder on the server</source>
            <translation>hier eine Datei und auf dem Server ein Ordner</translation>
        </message>
        <message>
            <source>cannot tell which is newer</source>
            <translation>nicht feststellbar, welche neuer ist</translation>
        </message>
        <message>
            <source>the name cannot be used here</source>
            <translation>der Name kann hier nicht verwendet werden</translation>
        </message>
        <message>
            <source>Conflict: %1</source>
            <translation>Konflikt: %1</translation>
        </message>
        <message>
            <source>only on the source</source>
            <translation>nur in der Quelle</translation>
        </message>
        <message>
            <source>newer</source>
            <translation>neuer</translation>
        </message>
        <message>
            <source>older (replaced)</source>
            <translation>älter (wird ersetzt)</translation>
        </message>
        <message>
            <source>size differs</source>
            <translation>Größe unterschiedlich</translation>
        </message>
        <message>
            <source>not on the source</source>
            <translation>nicht in der Quelle</translation>
        </message>
        <message numerus="yes">
            <source>%Ln uploads (%1)</source>
            <translation>
                <numerusform>%Ln Upload (%1)</numerusform>
                <numerusform>%Ln Uploads (%1)</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <source>%Ln downloads (%1)</source>
            <translation>
                <numerusform>%Ln Download (%1)</numerusform>
                <numerusform>%Ln Downloads (%1)</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <source>%Ln new folders</source>
            <translation>
                <numerusform>%Ln neuer Ordner</numerusform>
                <numerusform>%Ln neue Ordner</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <source>%Ln deletions</source>
            <translation>
                <numerusform>%Ln Löschung</numerusform>
                <numerusform>%Ln Löschungen</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <source>%Ln conflicts</source>
            <translation>
                <numerusform>%Ln Konflikt</numerusform>
                <numerusform>%Ln Konflikte</numerusform>
            </translation>
        </message>
        <message>
            <source>Nothing to do: the folders are in step.</source>
            <translation>Nichts zu tun: Die Ordner sind abgeglichen.</translation>
        </message>
        <message>
            <source>Name</source>
            <translation>Name</translation>
        </message>
        <message>
            <source>Action</source>
            <translation>Aktion</translation>
        </message>
        <message>
            <source>Reason</source>
            <translation>Grund</translation>
        </message>
        <message>
            <source>Size</source>
            <translation>Größe</translation>
        </message>
    </context>
    <context>
        <name>TSyncWalk</name>
        <message>
            <source>Canceled.</source>
            <translation>Abgebrochen.</translation>
        </message>
        <message>
            <source>Cannot connect: %1</source>
            <translation>Verbindung nicht möglich: %1</translation>
        </message>
        <message>
            <source>Cannot list the server folder [%1]: %2</source>
            <translation>Der Server-Ordner [%1] kann nicht aufgelistet werden: %2</translation>
        </message>
        <message>
            <source>Cannot read the local folder [%1].</source>
            <translation>Der lokale Ordner [%1] kann nicht gelesen werden.</translation>
        </message>
        <message>
            <source>lies more than %1 folders deep; not compared</source>
            <translation>liegt mehr als %1 Ordner tief; nicht verglichen</translation>
        </message>
    </context>
    <context>
        <name>TSynchronizeForm</name>
        <message>
            <source>Synchronize</source>
            <translation>Synchronisieren</translation>
        </message>
        <message>
            <source>Local folder</source>
            <translation>Lokaler Ordner</translation>
        </message>
        <message>
            <source>&amp;Browse...</source>
            <translation>&amp;Durchsuchen...</translation>
        </message>
        <message>
            <source>Browse for the local folder</source>
            <translation>Lokalen Ordner suchen</translation>
        </message>
        <message>
            <source>&amp;Local folder:</source>
            <translation>&amp;Lokaler Ordner:</translation>
        </message>
        <message>
            <source>Server folder</source>
            <translation>Server-Ordner</translation>
        </message>
        <message>
            <source>Server &amp;folder:</source>
            <translation>Server-&amp;Ordner:</translation>
        </message>
        <message>
            <source>Direction</source>
            <translation>Richtung</translation>
        </message>
        <message>
            <source>Upload to the server</source>
            <translation>Auf den Server hochladen</translation>
        </message>
        <message>
            <source>Download from the server</source>
            <translation>Vom Server herunterladen</translation>
        </message>
        <message>
            <source>Both ways, newest wins</source>
            <translation>In beide Richtungen, die neueste gewinnt</translation>
        </message>
        <message>
            <source>&amp;Direction:</source>
            <translation>&amp;Richtung:</translation>
        </message>
        <message>
            <source>Different when</source>
            <translation>Unterschiedlich bei</translation>
        </message>
        <message>
            <source>Time</source>
            <translation>Zeit</translation>
        </message>
        <message>
            <source>Size</source>
            <translation>Größe</translation>
        </message>
        <message>
            <source>Time or size</source>
            <translation>Zeit oder Größe</translation>
        </message>
        <message>
            <source>Different &amp;when:</source>
            <translation>&amp;Unterschiedlich bei:</translation>
        </message>
        <message>
            <source>&amp;Only replace older files</source>
            <translation>&amp;Nur ältere Dateien ersetzen</translation>
        </message>
        <message>
            <source>D&amp;elete files that are not on the source</source>
            <translation>Dateien löschen, die in der &amp;Quelle fehlen</translation>
        </message>
        <message>
            <source>Include masks</source>
            <translation>Einzuschließende Masken</translation>
        </message>
        <message>
            <source>all files; for example *.html;*.css</source>
            <translation>alle Dateien; zum Beispiel *.html;*.css</translation>
        </message>
        <message>
            <source>&amp;Include:</source>
            <translation>&amp;Einschließen:</translation>
        </message>
        <message>
            <source>Exclude masks</source>
            <translation>Auszuschließende Masken</translation>
        </message>
        <message>
            <source>nothing; for example *.bak;.git</source>
            <translation>nichts; zum Beispiel *.bak;.git</translation>
        </message>
        <message>
            <source>E&amp;xclude:</source>
            <translation>Aussc&amp;hließen:</translation>
        </message>
        <message>
            <source>&amp;Compare</source>
            <translation>&amp;Vergleichen</translation>
        </message>
        <message>
            <source>Compare</source>
            <translation>Vergleichen</translation>
        </message>
        <message>
            <source>Actions</source>
            <translation>Aktionen</translation>
        </message>
        <message>
            <source>&amp;Synchronize</source>
            <translation>&amp;Synchronisieren</translation>
        </message>
        <message>
            <source>Close</source>
            <translation>Schließen</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Abbrechen</translation>
        </message>
        <message>
            <source>Local Folder</source>
            <translation>Lokaler Ordner</translation>
        </message>
        <message>
            <source>There is no local folder [%1].</source>
            <translation>Es gibt keinen lokalen Ordner [%1].</translation>
        </message>
        <message>
            <source>The server folder cannot be used: %1</source>
            <translation>Der Server-Ordner kann nicht verwendet werden: %1</translation>
        </message>
        <message>
            <source>Type the server folder to compare with.</source>
            <translation>Geben Sie den Server-Ordner ein, mit dem verglichen werden soll.</translation>
        </message>
        <message>
            <source>No server is connected.</source>
            <translation>Es ist kein Server verbunden.</translation>
        </message>
        <message>
            <source>Comparing...</source>
            <translation>Vergleiche...</translation>
        </message>
        <message>
            <source>Comparing... %1</source>
            <translation>Vergleiche... %1</translation>
        </message>
        <message>
            <source>Compared %1.</source>
            <translation>Verglichen: %1.</translation>
        </message>
        <message>
            <source>Comparing canceled.</source>
            <translation>Vergleich abgebrochen.</translation>
        </message>
        <message numerus="yes">
            <source>Delete %Ln items?</source>
            <translation>
                <numerusform>%Ln Element löschen?</numerusform>
                <numerusform>%Ln Elemente löschen?</numerusform>
            </translation>
        </message>
        <message>
            <source>Items here go to the trash; items on the server are deleted for good.</source>
            <translation>Elemente hier kommen in den Papierkorb; Elemente auf dem Server werden endgültig gelöscht.</translation>
        </message>
        <message>
            <source>Synchronizing...</source>
            <translation>Synchronisiere...</translation>
        </message>
        <message>
            <source>Synchronizing canceled; the transfers were not queued.</source>
            <translation>Synchronisieren abgebrochen; die Übertragungen wurden nicht in die Warteschlange gestellt.</translation>
        </message>
        <message>
            <source>Some steps failed; the other actions went ahead.</source>
            <translation>Einige Schritte sind fehlgeschlagen; die übrigen Aktionen wurden ausgeführt.</translation>
        </message>
    </context>
    <context>
        <name>TTargetExistsForm</name>
        <message>
            <source>Target Exists</source>
            <translation>Ziel existiert bereits</translation>
        </message>
        <message>
            <source>The file already exists on the server.</source>
            <translation>Die Datei existiert bereits auf dem Server.</translation>
        </message>
        <message>
            <source>The file already exists on this computer.</source>
            <translation>Die Datei existiert bereits auf diesem Computer.</translation>
        </message>
        <message>
            <source>Existing:</source>
            <translation>Vorhanden:</translation>
        </message>
        <message>
            <source>New:</source>
            <translation>Neu:</translation>
        </message>
        <message>
            <source>&amp;Apply to all files of this operation</source>
            <translation>Für alle Dateien dieses &amp;Vorgangs anwenden</translation>
        </message>
        <message>
            <source>This transfer cannot resume (text transfers and servers without restart always start again).</source>
            <translation>Diese Übertragung kann nicht fortgesetzt werden (Textübertragungen und Server ohne Wiederaufnahme beginnen immer von vorn).</translation>
        </message>
        <message>
            <source>&amp;Overwrite</source>
            <translation>Ü&amp;berschreiben</translation>
        </message>
        <message>
            <source>Overwrite if &amp;newer</source>
            <translation>Überschreiben, wenn &amp;neuer</translation>
        </message>
        <message>
            <source>Overwrite if si&amp;ze differs</source>
            <translation>Überschreiben, wenn &amp;Größe abweicht</translation>
        </message>
        <message>
            <source>&amp;Resume</source>
            <translation>&amp;Fortsetzen</translation>
        </message>
        <message>
            <source>Re&amp;name</source>
            <translation>&amp;Umbenennen</translation>
        </message>
        <message>
            <source>&amp;Skip</source>
            <translation>Übers&amp;pringen</translation>
        </message>
        <message>
            <source>&amp;Cancel</source>
            <translation>&amp;Abbrechen</translation>
        </message>
        <message>
            <source>modified %1</source>
            <translation>geändert am %1</translation>
        </message>
        <message>
            <source>size and time unknown</source>
            <translation>Größe und Zeit unbekannt</translation>
        </message>
    </context>
    <context>
        <name>TUpdateCheck</name>
        <message>
            <source>New version of Vornalo Explorer 2000 is available!

Current version is %1
New version is %2

Do you want to visit web site for downloading?</source>
            <translation>Eine neue Version von Vornalo Explorer 2000 ist verfügbar!

Aktuelle Version: %1
Neue Version: %2

Möchten Sie die Website besuchen, um sie herunterzuladen?</translation>
        </message>
    </context>
    <context>
        <name>TUserTrash</name>
        <message>
            <source>"%1" is not a folder</source>
            <translation>„%1“ ist kein Ordner</translation>
        </message>
        <message>
            <source>cannot make "%1": %2</source>
            <translation>„%1“ kann nicht erstellt werden: %2</translation>
        </message>
        <message>
            <source>no free name in the trash</source>
            <translation>kein freier Name im Papierkorb</translation>
        </message>
        <message>
            <source>no home folder is set</source>
            <translation>kein persönlicher Ordner festgelegt</translation>
        </message>
        <message>
            <source>it holds the trash itself</source>
            <translation>es enthält den Papierkorb selbst</translation>
        </message>
        <message>
            <source>the trash is on another volume and this volume has no usable trash</source>
            <translation>der Papierkorb liegt auf einem anderen Datenträger und dieser Datenträger hat keinen nutzbaren Papierkorb</translation>
        </message>
        <message>
            <source>the volume's trash is on another volume</source>
            <translation>der Papierkorb des Datenträgers liegt auf einem anderen Datenträger</translation>
        </message>
    </context>
    <context>
        <name>TargetExists</name>
        <message>
            <source>Ask</source>
            <translation>Nachfragen</translation>
        </message>
        <message>
            <source>Overwrite</source>
            <translation>Überschreiben</translation>
        </message>
        <message>
            <source>Overwrite if newer</source>
            <translation>Überschreiben, wenn neuer</translation>
        </message>
        <message>
            <source>Overwrite if size differs</source>
            <translation>Überschreiben, wenn Größe abweicht</translation>
        </message>
        <message>
            <source>Resume</source>
            <translation>Fortsetzen</translation>
        </message>
        <message>
            <source>Rename</source>
            <translation>Umbenennen</translation>
        </message>
        <message>
            <source>Skip</source>
            <translation>Überspringen</translation>
        </message>
        <message>
            <source>Fail</source>
            <translation>Als fehlgeschlagen werten</translation>
        </message>
        <message>
            <source>Cancel</source>
            <translation>Abbrechen</translation>
        </message>
    </context>
    <context>
        <name>TqrvLogDisp</name>
        <message>
            <source>Log</source>
            <translation>Protokoll</translation>
        </message>
    </context>
    <context>
        <name>TransferProgressTexts</name>
        <message>
            <source>%1 KB/s</source>
            <translation>%1 KB/s</translation>
        </message>
    </context>
    <context>
        <name>TypedNames</name>
        <message>
            <source>the name is empty</source>
            <translation>der Name ist leer</translation>
        </message>
        <message>
            <source>the name is "%1"</source>
            <translation>der Name ist „%1“</translation>
        </message>
        <message>
            <source>the name contains "/"</source>
            <translation>der Name enthält „/“</translation>
        </message>
        <message>
            <source>Remote Explorer</source>
            <translation>Server-Explorer</translation>
        </message>
        <message>
            <source>The %1 cannot be used: %2</source>
            <translation>Eingabe „%1“ kann nicht verwendet werden: %2</translation>
        </message>
        <message>
            <source>the path is empty</source>
            <translation>der Pfad ist leer</translation>
        </message>
        <message>
            <source>it contains %1</source>
            <translation>sie enthält %1</translation>
        </message>
    </context>
    <context>
        <name>TRelaySource</name>
        <message>
            <source>%1: the source failed</source>
            <translation>%1: die Quelle ist fehlgeschlagen</translation>
        </message>
        <message>
            <source>cannot resume: the target holds %1 bytes, more than the source&apos;s %2</source>
            <translation>Fortsetzen nicht möglich: das Ziel enthält %1 Bytes, mehr als die %2 der Quelle</translation>
        </message>
        <message>
            <source>the relay asked for byte %1, the source is at %2</source>
            <translation>die Weiterleitung verlangte Byte %1, die Quelle steht bei %2</translation>
        </message>
        <message>
            <source>transfer incomplete: the source ended after %1 of %2 bytes</source>
            <translation>Übertragung unvollständig: die Quelle endete nach %1 von %2 Bytes</translation>
        </message>
        <message>
            <source>transfer too long: the source holds more than %1 bytes</source>
            <translation>Übertragung zu lang: die Quelle enthält mehr als %1 Bytes</translation>
        </message>
    </context>
    <context>
        <name>TLoginQuestionForm</name>
        <message>
            <source>Key Passphrase</source>
            <translation>Passphrase des Schlüssels</translation>
        </message>
        <message>
            <source>Passphrase for a key of your SSH folder, to log in as %1</source>
            <translation>Passphrase für einen Schlüssel Ihres SSH-Ordners, um sich als %1 anzumelden</translation>
        </message>
        <message>
            <source>Passphrase for key %1, to log in as %2</source>
            <translation>Passphrase für den Schlüssel %1, um sich als %2 anzumelden</translation>
        </message>
        <message>
            <source>Passphrase:</source>
            <translation>Passphrase:</translation>
        </message>
        <message>
            <source>Password</source>
            <translation>Passwort</translation>
        </message>
        <message>
            <source>Password for %1</source>
            <translation>Passwort für %1</translation>
        </message>
        <message>
            <source>Password:</source>
            <translation>Passwort:</translation>
        </message>
        <message>
            <source>Server Question</source>
            <translation>Frage des Servers</translation>
        </message>
        <message>
            <source>The server %1 asks:</source>
            <translation>Der Server %1 fragt:</translation>
        </message>
        <message>
            <source>Answer:</source>
            <translation>Antwort:</translation>
        </message>
        <message>
            <source>&amp;OK</source>
            <translation>&amp;OK</translation>
        </message>
        <message>
            <source>&amp;Cancel</source>
            <translation>&amp;Abbrechen</translation>
        </message>
        <message>
            <source>The answer cannot be used: it contains %1</source>
            <translation>Die Antwort kann nicht verwendet werden: sie enthält %1</translation>
        </message>
    </context>
</TS>
