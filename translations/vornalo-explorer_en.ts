<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
    <context>
        <name>Application</name>
        <message>
            <source>The address cannot be opened: %1</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>A desktop FTP client: explorers for servers and the local disk, a transfer queue, a site book and an editor for remote text files.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>address</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>[address]</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>give one address at most</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>the address cannot be opened: %1</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>An ftp://, ftpes://, ftps:// or sftp:// address ([user@]host[:port][/folder]) to open in a remote explorer; the password is asked for, never taken from the address. A running instance opens it.</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>CarryStatusTexts</name>
        <message>
            <source>%1 KB/s</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>CertificateQuestion</name>
        <message>
            <source>WARNING: the certificate of %1 has CHANGED since you trusted it. Someone may be reading or changing what you send. Trust the new certificate only if the server's owner told you it changed.

Previous fingerprint: %2

</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>The certificate of %1 is not trusted by this computer.

</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Reasons: %1

</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Subject: %1
Issuer: %2
Valid from %3 to %4
Fingerprint: %5</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Server Certificate</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Trust &amp;always</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Trust &amp;once</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>ControlChars</name>
        <message>
            <source>a line break</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>a NUL byte</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>the name contains a line break</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>the name contains a NUL byte</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>CountText</name>
        <message>
            <source>%1, %2</source>
            <translation type="unfinished" />
        </message>
        <message numerus="yes">
            <source>%1 folders</source>
            <translation>
                <numerusform>%1 folder</numerusform>
                <numerusform>%1 folders</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <source>%1 files</source>
            <translation>
                <numerusform>%1 file</numerusform>
                <numerusform>%1 files</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <source>%1 bytes</source>
            <translation>
                <numerusform>%1 byte</numerusform>
                <numerusform>%1 bytes</numerusform>
            </translation>
        </message>
    </context>
    <context>
        <name>DesktopColors</name>
        <message>
            <source>Black</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Maroon</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Green</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Olive</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Navy</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Purple</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Teal</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Gray</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Silver</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Red</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Lime</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Yellow</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Blue</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Fuchsia</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Aqua</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>White</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Money Green</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Sky Blue</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Cream</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Medium Gray</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Active Caption</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Inactive Caption</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Window</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Window Text</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Highlight</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Button Face</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Button Shadow</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Info Background</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>DesktopServices</name>
        <message>
            <source>Cannot print %1: %2</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Cannot start %1.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>No terminal emulator found to run %1.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Cannot print: the print spooler (lp) is not installed.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Cannot open %1.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Sound file not found: %1</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>FileZillaSites</name>
        <message>
            <source>The file is not a FileZilla site list.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>The file is not valid XML: %1 (line %2, column %3).</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>: folders nested more than %1 deep</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Unnamed folder</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Unnamed site</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>%1: the protocol %2 is not known</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>%1: the protocol %2 is not supported</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>%1: the port %2 is not between 1 and 65535</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>%1: the remote folder could not be read</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>%1: %2</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>%1: the stored password could not be read</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>%1: the password is protected by FileZilla's master password and was left out</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>%1: the key file %2 was left out: the login offers the keys in ~/.ssh and those of the SSH agent</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>Highlighters</name>
        <message>
            <source>&amp;ASP</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>A&amp;WK Script</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;C/C++</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;C#</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>C&amp;SS</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Fortran</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;HTML</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Java</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Ja&amp;va Script</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;JSP</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Object &amp;Pascal</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Perl</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;PHP</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Py&amp;thon</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>S&amp;QL (Oracle)</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Tcl/Tk</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Unix Shell</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>V&amp;B Script</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;XML</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Nothing</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>ImportedSites</name>
        <message>
            <source>The file %1 does not exist.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>%1 is not a regular file.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>The file %1 is too large for a site list (more than %2 MB).</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Cannot read %1: %2</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>the name contains a backslash</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>the name contains a control character</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>the name is blank</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>the site has no host name</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>the host name %1 cannot be used</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>the port %1 is not between 1 and 65535</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>%1: the user name was left out: %2</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>%1: the password was left out: %2</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>%1: the remote folder was left out: %2</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>the name is too long</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>the host name is too long</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>%1: renamed: %2</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>%1: renamed to %2: the name was taken</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>InfoDialogParts</name>
        <message>
            <source>General</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Pages</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;OK</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>LoginFailure</name>
        <message>
            <source>Login canceled</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Login aborted</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>The server requires TLS</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Login incorrect</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Login incorrect: %1</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>The login failed</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>The login failed: %1</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>PathHelpers</name>
        <message>
            <source>%1 MB</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>%1 KB</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Unknown</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>%1 MB Free</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>%1 GB Free</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>RegistryStore</name>
        <message>
            <source>A key name cannot be empty.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>A name cannot contain a backslash (\).</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>A name cannot contain a line break.</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>SessionBusCheck</name>
        <message>
            <source>the session bus does not speak D-Bus.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>cannot reach the session bus: %1</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>the session bus does not answer.</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>SiteBookTransfer</name>
        <message>
            <source>The file is not valid JSON: %1 (at byte %2).</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>The file is not a site list of Vornalo Explorer.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>The file does not say which version of the site list it holds.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>The file was written by a newer version of Vornalo Explorer (site list version %1); this version reads version %2.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Unnamed folder</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Unnamed site</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>%1: folders nested more than %2 deep</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>%1: %2</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>%1: an entry of an unknown kind</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>the port is not between 1 and 65535</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>the encryption setting is not known</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>%1: the list option was left out: %2</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Cannot write %1: %2</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>the protocol is not known</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>TAboutForm</name>
        <message>
            <source>About %1</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Version %1</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;OK</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>TCarrierForm</name>
        <message numerus="yes">
            <source>%Ln unfinished items from the last session are back in the queue. Start the queue (Service &gt; Resume, Ctrl+Shift+R) to carry them.</source>
            <translation>
                <numerusform>%Ln unfinished item from the last session is back in the queue. Start the queue (Service &gt; Resume, Ctrl+Shift+R) to carry it.</numerusform>
                <numerusform>%Ln unfinished items from the last session are back in the queue. Start the queue (Service &gt; Resume, Ctrl+Shift+R) to carry them.</numerusform>
            </translation>
        </message>
        <message>
            <source>Carrier</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Resume</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Resume|Resume the queue: start carriers for queued items</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Suspend</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Suspend|Suspend the queue: running items finish, no new one starts</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Abort</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Abort|Abort the selected running items</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Resub&amp;mit</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Resubmit|Put the selected failed items back at the end of the queue</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Hide</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Hide|Hide Carrier</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Add...</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Add...</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Delete</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Delete|Delete the selected queued and waiting items</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Queue</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Clear Queue|Delete every queued item</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Success</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Clear Success|Empty the list of succeeded items</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Fail</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Clear Fail|Delete every failed item</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>A&amp;nswer...</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Answer|Say what to do with the selected items whose target exists</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Queue</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Status</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Success</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Fail</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Waiting</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Queued items</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Running items</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Succeeded items</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Failed items</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Items waiting for an answer</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>The items still to be carried, in their order</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>The items being carried now, with their progress and the server's last reply</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>The items carried completely</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>The items that could not be carried, with the reason</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>The items whose target exists; Answer says what to do with them</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Transfer lists</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Clear</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Service</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Edit</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Tool Bar</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Max Number of Transfer Threads</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Max Number of Transfer Thread</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Queue status</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Totals</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>When the &amp;Target Exists</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Ask</source>
            <comment>when the target exists</comment>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Overwrite</source>
            <comment>when the target exists</comment>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Overwrite if &amp;newer</source>
            <comment>when the target exists</comment>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Overwrite if si&amp;ze differs</source>
            <comment>when the target exists</comment>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Resume</source>
            <comment>when the target exists</comment>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Re&amp;name</source>
            <comment>when the target exists</comment>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Skip</source>
            <comment>when the target exists</comment>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Fail</source>
            <comment>when the target exists</comment>
            <translation type="unfinished" />
        </message>
        <message>
            <source>%1|When the target of a queued file exists: %2</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Password</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>%1@%2:%3 asks for a password. Queued items from the last session have none, as the queue never stores passwords; this one is kept until the program ends.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Waiting (%1)</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>TCarrierListModel</name>
        <message>
            <source>File Name</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Source</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Destination</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Command</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Size</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Type</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Transfer Type</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Resuming</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Position</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Transfer Rate</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Time Left</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Done</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Response</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Error Message</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Existing Target</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Status</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Needs an answer</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>TCarrierQueue</name>
        <message numerus="yes">
            <source>%Ln items queued</source>
            <translation>
                <numerusform>%Ln item queued</numerusform>
                <numerusform>%Ln items queued</numerusform>
            </translation>
        </message>
        <message>
            <source>%1%2: canceled</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>%1%2: not tried: the login was rejected for an earlier item (%3)</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>%1, %2 waiting</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>retry aborted</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>after %1 tries</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>%1 (%2)</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>; </source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>TCarrierTotals</name>
        <message numerus="yes">
            <source>Total: %1 / %2 items done</source>
            <translation>
                <numerusform>Total: %1 / %2 item done</numerusform>
                <numerusform>Total: %1 / %2 items done</numerusform>
            </translation>
        </message>
        <message>
            <source>%1, %2 failed</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>%1, %2 / %3</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>%1, %2/s</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>%1, %2 left</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>TChangePermForm</name>
        <message>
            <source>Change Permission</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Yo&amp;u</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Group</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Other</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Readable</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Writable</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Executable</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>%1 digit</source>
            <extracomment>%1 is the group ("You", "Group", "Other") without its access key</extracomment>
            <translation type="unfinished" />
        </message>
        <message>
            <source>The octal digit of the three boxes above (0 to 7)</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Ad&amp;vanced</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Use &amp;String Permission Instead</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Recursive Changing</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>String &amp;Permission(e.g. "a+r"):</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;OK</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Cancel</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>TColorPicker</name>
        <message>
            <source>Custom...</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>TCompareLegend</name>
        <message>
            <source>Compare legend</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>TCompareMarks</name>
        <message>
            <source>Only on this computer</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Only on the server</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Newer on this computer</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Newer on the server</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Different size</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>A folder on one side, a file on the other</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>TConnectFailure</name>
        <message>
            <source>Host not found: %1</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Connection refused by %1</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>No reply from %1 in %2 s</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>The connection was closed by %1</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Cannot connect to %1: %2</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>No answer when looking up %1 in %2 s</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>TEditFileContent</name>
        <message>
            <source>Cannot read %1: %2</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>%1 is too large to edit (%2 MB; the limit is %3 MB).</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Cannot write %1: %2</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>TEditorOptionsForm</name>
        <message>
            <source>Editor Options</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Indent with &amp;tabs</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Auto indent</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Show line &amp;numbers</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Show white &amp;space</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Indentation &amp;guides</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Highlight the &amp;caret line</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Tab &amp;width:</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>TEditorSearchForm</name>
        <message>
            <source>Replace</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Find</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Fi&amp;nd what:</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Re&amp;place with:</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Match &amp;case</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Whole words only</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Search &amp;backward</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Find Next</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Replace</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Replace &amp;All</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>TExplorerPairing</name>
        <message>
            <source>Open a remote explorer to compare or browse with.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Synchronized browsing needs a folder shown in both explorers.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Comparing...</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Not told newer or older (the server lists no exact time): %1</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Synchronized browsing ended: %1 is above the folder it was tied at.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Synchronized browsing ended: %1 could not be shown.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>The folder "%1" does not exist on this computer. Create it, or leave synchronized browsing?</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>The folder "%1" does not exist on the server. Create it, or leave synchronized browsing?</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Synchronized Browsing</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Create &amp;Folder</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Leave Synchronized Browsing</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Synchronized browsing ended.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Exact file times cannot be asked: %1</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Asking the server for exact file times: %1 left</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>TFTPCarrierThread</name>
        <message>
            <source>%1: %2; not carried</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Login failed: the item has no user name for %1</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Login failed: %1 asks a password for %2 and the item has none (the stored queue keeps no passwords)</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>%1: target exists%2</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>%1: canceled</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>[%1]: the connection closed</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>%1: failed</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>%1: %2</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>%1: a folder of that name is in the way</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>[%1]: the connection closed during the transfer.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>cannot create folder %1</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>%1: cannot read the folder</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>%1: broken link; not carried</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>%1: not a regular file; not carried</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Login failed: %1 asks &quot;%2&quot;, which a queued item cannot answer</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>transfer incomplete: %1 holds %2 of %3 bytes</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>TFTPCarryItem</name>
        <message>
            <source>Binary</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Auto</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Carry</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Explore</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Yes</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>No</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>TFileListModel</name>
        <message numerus="yes">
            <source>%n bytes</source>
            <translation>
                <numerusform>%n byte</numerusform>
                <numerusform>%n bytes</numerusform>
            </translation>
        </message>
        <message>
            <source>Name</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Size</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Type</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Modified</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Permission</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>  Files [%1][%2]</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>TFileListView</name>
        <message>
            <source>File list</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>The files and folders of the folder shown</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>TFileSelectionStatus</name>
        <message>
            <source>%1 selected, %2</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>TFolderTreeModel</name>
        <message>
            <source>  Folders [%1]</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>%1
Waiting to list: the connection is busy</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>%1
Listing...</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>TFontChooser</name>
        <message>
            <source>Font</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>AaBbYyZz 0123</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Font:</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Size:</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>TFtpRawListForm</name>
        <message>
            <source>FTP Raw Listing</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Raw listing</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>The lines of the folder's listing as the server sent them</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>TGlobalOptionsForm</name>
        <message>
            <source>Global Options</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Appearance</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Fonts</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Use the &amp;desktop's font</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Every window takes the font of the desktop's settings; turn it off to choose a face and size for this program</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Settings...</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>All &amp;Windows:</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Colors</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Act&amp;ive Bar Color:</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>I&amp;nactive Bar Color:</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;FTP</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Authentication</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>E-&amp;mail for Anonymous Login Password:</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Transfer</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Browse...</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Browse for the temporary download folder</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>ASC&amp;II File Extensions:</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Tem&amp;porary Download Folder:</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>When the target &amp;exists:</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Verify each binary transfer by checksum where the server offers one</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>After each binary download or upload, asks the server for the file's checksum (HASH, XSHA256 or XMD5) and compares it with the local file's. Costs the server a read of the whole file.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>0 = none</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>How often the queue tries an item again after a failure that may pass (a time-out, a cut connection, a busy server), after 2, 5, 15 seconds and longer. A refusal such as 550 fails at once.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Retries of a failed &amp;queue item:</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source> KiB/s</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>0 = no limit</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>How many KiB a second the transfer queue carries, all its connections together; applies at once to running transfers. Server-to-server copies, the explorers' own transfers and the command line are not limited.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Speed limit of the queue:</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Connection</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Seconds without any data from a server before a request gives up</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Timeo&amp;ut (seconds):</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source> MiB</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>A folder listing larger than this fails instead of filling the memory</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Largest folder &amp;listing:</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source> s</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Off</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>An explorer idle this long sends NOOP, so that the server does not close the connection; 0 turns it off</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Keep idle connections alive every:</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Write each connection's log to a file</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>One file per connection in %1 (passwords are not written)</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Check for a &amp;new version at start</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Feed&amp;back</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Sounds</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Browse for the sound: %1</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Play the sound: %1</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Play</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>When &amp;Logged in:</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>When &amp;Error Occurred:</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>When T&amp;ransfer Done:</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Tools</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Applications</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Browse for the program: %1</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Ping:</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>T&amp;elnet:</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Pro&amp;xy</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>FTP Proxy</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>None</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>User with no login</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>T&amp;ype:</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Server:</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Port:</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;OK</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Cancel</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>%1, %2 pt</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Select a folder where downloaded temporary files are stored:</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Wave File (*.wav)</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>'%1' is not a valid integer value.</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>THelpViewer</name>
        <message>
            <source>Vornalo Explorer Help</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Help Topic</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>The text of the help topic shown; its links open other topics</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Help topic not found: %1</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Vornalo Explorer Help - %1</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>THostKeyQuestion</name>
        <message>
            <source>Host Key Changed</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Unknown Host Key</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>WARNING: the host key of %1 has CHANGED.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>The host key of %1 is not known to this computer.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>The key the server shows is not the one known for it in %1. Someone may be intercepting the connection to read or change what you send, or the server's key was replaced. Replace the known key only if the server's owner told you it changed and the fingerprint below is the one they published; otherwise cancel.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Compare the fingerprint with the one the server's owner published before you trust the key. Trusted always, it is remembered for later connections.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Server:</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Key type:</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>New fingerprint:</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Fingerprint:</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Known in:</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Replace the Known Key</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Trust &amp;always</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Trust &amp;once</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Cancel</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>TInputForm</name>
        <message>
            <source>&amp;OK</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Cancel</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>TLocalCopyProgress</name>
        <message>
            <source>Moving</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Copying</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Moving "%1" (file %2)</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Copying "%1" (file %2)</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>TLocalExpActions</name>
        <message>
            <source>&amp;Upload</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Upload|Upload Selected Items</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Upload in &amp;Queue</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Upload in Queue|Upload Selected Items in Queue</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Open...</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Open...|Open Selected Item...</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Print...</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Print...|Print Selected Item...</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Up &amp;One Level</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Up One Level|Go up One Level</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Go to Path</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Go to Path|Type the Path of a Folder or File to Go to</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>New &amp;Folder</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>New Folder|Create New Folder...</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Shortcuts</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Shortcuts|Create Shortcuts for Selected Items</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Delete</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Delete|Delete Selected Items</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Rena&amp;me</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Rename|Rename Selected Item</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Filtering...</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Filtering...|File Filtering...</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>P&amp;roperties...</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Properties...|View Properties of Selected Items</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Context Menu...</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Context Menu...|Display Windows Context Menu</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Hide</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Hide|Hide Local Explorer</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Open &amp;With...</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Open With...|Open Selected Item with a Program...</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Cu&amp;t</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Cut|Cut Selected Items to Clipboard</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Copy</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Copy|Copy Selected Items to Clipboard</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Paste</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Paste|Paste from Clipboard</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Select &amp;All</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Select All</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Invert Selection</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Invert Selection</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Lar&amp;ge Icons</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Large Icons</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>S&amp;mall Icons</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Small Icons</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;List</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>List</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Details</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Details</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>by &amp;Name</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Name|Arrange Icons by Name</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>by &amp;Type</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Type|Arrange Icons by Type</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>by Si&amp;ze</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Size|Arrange Icons by Size</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>by &amp;Date</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Date|Arrange Icons by Date</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Arrange Icons</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Refresh</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Refresh</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>View Style</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Find Files...</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Find Computer...</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Network Drive &amp;Connect...</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Network Drive Connect...</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Network Drive &amp;Disconnect...</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Network Drive Disconnect...</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;File</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Edit</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Arrange &amp;Icons</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;View</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Tools</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>More Tools</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Compare Folders</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Compare Folders|Mark What Differs Between the Local and the Remote Folder</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>S&amp;ynchronized Browsing</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Synchronized Browsing|Browse the Local and the Remote Folder in Step</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Synchronize...</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Synchronize...|Synchronize this Folder with the Server's Folder</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>TLocalExplorerForm</name>
        <message>
            <source>No desktop file search program is installed (catfish, kfind)</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Find Files... (%1)</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Browse the network with the desktop's file manager</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Mount network shares with the desktop's file manager; they appear under Computer</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Unmount network shares with the desktop's file manager</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>%1 (%2)</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Local Explorer</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>No program could open "%1".</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>"%1" could not be sent to the printer.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Cannot make a new folder in "%1".</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>"%1" cannot be moved to the trash: %2.

Delete it permanently? It cannot be restored.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>%1 items cannot be moved to the trash: %2.

Delete them permanently? They cannot be restored.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Delete Permanently</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Are you sure you want to move "%1" to the trash?</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Are you sure you want to move these %1 items to the trash?</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Confirm Delete</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Filtering</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Filter:</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>  Files [%1][%2]</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Open With</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Program:</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Cannot start "%1".</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>The remote items on the clipboard are not available any more.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Tool Bar</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>  Folders</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Path</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>The selected folder's path; type a folder or file and press Enter to go there</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Folders</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>The home folder, the file system and the volumes</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>  Files</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Folder contents</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Free space</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Selection</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Folder pane</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>File pane</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>  Folders [%1]</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Local Explorer [%1]</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>%1, %2</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>%1 selected, %2</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>"%1" does not exist.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>"%1" is not a folder.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Cannot open the folder "%1".</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>TLocalFileListView</name>
        <message>
            <source>Files</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>The files and folders of the selected folder</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>TLocalFileOperations</name>
        <message>
            <source>"%1" does not exist any more.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>"%1" cannot go into itself.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>"%1" was not copied: %2 in "%3".</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Stopped before "%1" was complete.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Cannot move "%1" to "%2": %3</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Cannot copy "%1" to "%2": %3</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Cannot move "%1" to "%2".</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Cannot copy "%1" to "%2".</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>New Folder</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Link to %1</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Cannot make a link to "%1".</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Cannot move "%1" to the trash: %2.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Cannot delete "%1".</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>TLocalFolderGonePanel</name>
        <message>
            <source>The folder %1 no longer exists. It was moved or deleted outside this window; nothing is written into it.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Go to %1</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>TLocalFolderTreeModel</name>
        <message>
            <source>Computer</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>File System</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>%1 (no longer exists)</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>"%1" is not a valid folder name.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Cannot rename "%1" to "%2".</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>TLocalPairSide</name>
        <message>
            <source>Synchronized Browsing</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>The folder "%1" could not be created.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Synchronized browsing ended: the folder could not be created.</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>TLocalPropertiesForm</name>
        <message numerus="yes">
            <source>%Ln files</source>
            <translation>
                <numerusform>%Ln file</numerusform>
                <numerusform>%Ln files</numerusform>
            </translation>
        </message>
        <message>
            <source>%1 (%2 bytes)</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>%1 Properties</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Type</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Location</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Link Target</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Size</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Contains</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Modified</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Accessed</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Permissions</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Owner</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Properties</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Items</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>TLogPane</name>
        <message>
            <source>Quote Command:</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>TMainForm</name>
        <message>
            <source>&amp;Quick Connect...</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Quick Connect...</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>E&amp;xit</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Exit|Terminate Vornalo Explorer</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Site Book</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Site Book|Show or Hide Site Book</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Local Explorer</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Local Explorer|Show or Hide Local Explorer</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Carrier</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Carrier|Show or Hide Carrier</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Online Editor</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Online Editor|Show or Hide Online Editor</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Global &amp;Options...</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Global Options...</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Contents...</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Contents...|Show Help Contents...</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Home Page...</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Home Page...|Visit Vornalo Explorer Home Page...</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Write to Developer...</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Email to Developer...</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;About...</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>About...|About Vornalo Explorer 2000...</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Restore</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Restore|Restore Remote Explorer</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Minimize</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Minize|Minize Remote Explorer</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Close</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Close|Close Remote Explorer</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Next Remote Explorer</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Next Remote Explorer|Bring the Next Remote Explorer Forward</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Previous Remote Explorer</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Previous Remote Explorer|Bring the Previous Remote Explorer Forward</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;File</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;View</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Tools</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Help</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Main Bar</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Commands of the main bar and the open remote explorers</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Remote Explorers</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>One tab per open remote explorer; choosing a tab brings its window forward</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Status</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>TMessageBar</name>
        <message>
            <source>Close this message</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>TOnlineEditorForm</name>
        <message>
            <source>&amp;Update</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Update|Write the file back to the server</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Close</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Close|Close the file</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Save as &amp;Local File...</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Save as Local File|Save the text to a local file</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Print</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Print|Print the file</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Hide</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Hide|Hide the Online Editor</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Undo</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Undo|Undo the last change</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Redo</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Redo|Redo the last change undone</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Cu&amp;t</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Cut|Cut the selection to the clipboard</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Copy</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Copy|Copy the selection to the clipboard</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Paste</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Paste|Paste the clipboard's text</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Select &amp;All</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Select All|Select the whole text</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Find...</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Find|Find a text</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Find &amp;Next</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Find Next|Find the text again</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Replace...</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Replace|Replace a text</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Go to &amp;Line Number...</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Go to Line Number|Move to a line by its number</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Log Panel</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Log Panel|Show or hide the log panel</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Word &amp;Wrap</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Word Wrap|Wrap long lines at the window's edge</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Syntax &amp;Highlighters</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Syntax Highlighters|Choose the syntax highlighter of the file</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Abort</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Abort|Abort the update in progress</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Editor &amp;Options...</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Editor Options|Change how the editor shows and edits text</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Bookmark &amp;%1</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Toggle Bookmark %1|Set or clear bookmark %1</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Go to Bookmark %1|Move to bookmark %1</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>%1|Highlight the text as %1</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Toggle Bookmarks</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Go to Bookmarks</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;File</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Edit</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;View</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Tools</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Online Editor</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Online Editor tool bar</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Save as Local File</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>The file could not be printed.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Go to Line Number</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Line number:</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Text</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>The text of the selected file</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Open files</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>One tab for each remote file open in the editor</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Editor status</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Line and column</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Modified</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Insert or overwrite</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Log</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>The conversation with the server during an update</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Log panel</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Connection status</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Size</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Position</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Rate</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Time left</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Done</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Connection state</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Connection activity</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Online Editor [%1]</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Overwrite</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Insert</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>User name:</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Password:</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Cannot write the temporary file in %1: %2</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>%1%2%3 has been changed.<byte value="xd" />
Do you want to update?</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>TQueueStore</name>
        <message>
            <source>unknown database error</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>%1 The queue is not kept: %2</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>The folder %1 cannot be created.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>The stored queue %1 cannot be opened: %2.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>The stored queue %1 cannot be read (%2).</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>The stored queue %1 was written by a newer version.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>%1 It could not be set aside; the queue starts empty.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>%1 It was kept as %2 and the queue starts empty.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>%1 of the items in the stored queue %2 could not be read and were left out.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>The queue could not be stored: %1.</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>TQuitGuard</name>
        <message numerus="yes">
            <source>%Ln transfers are running. Quit anyway?</source>
            <translation>
                <numerusform>%Ln transfer is running. Quit anyway?</numerusform>
                <numerusform>%Ln transfers are running. Quit anyway?</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <source>The queue keeps its %Ln unfinished items for the next start; the running ones continue where they stopped. </source>
            <translation>
                <numerusform>The queue keeps its %Ln unfinished item for the next start; the running ones continue where they stopped. </numerusform>
                <numerusform>The queue keeps its %Ln unfinished items for the next start; the running ones continue where they stopped. </numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <source>&amp;Quit and keep %Ln items for next time</source>
            <translation>
                <numerusform>&amp;Quit and keep %Ln item for next time</numerusform>
                <numerusform>&amp;Quit and keep %Ln items for next time</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <source>Waiting for %Ln transfers to finish; the program quits after them.</source>
            <translation>
                <numerusform>Waiting for %Ln transfer to finish; the program quits after it.</numerusform>
                <numerusform>Waiting for %Ln transfers to finish; the program quits after them.</numerusform>
            </translation>
        </message>
        <message>
            <source>Files being transferred stay incomplete; downloads keep their partial data in ".part" files that a later download resumes.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Quit Anyway</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Wait, Then Quit</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>TRemoteDragDrop</name>
        <message>
            <source>Remote Explorer</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>FTP client is busy on other processing.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Destination folder is same with source folder</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Destination folder is sub-folder of source folder</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>TRemoteExpActions</name>
        <message>
            <source>Down&amp;load</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Download|Download Selected Items</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Download &amp;to...</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Download to...|Download Selected Items to...</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Download in &amp;Queue</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Download in Queue|Download Selected Items in Queue</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Open...</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Open...|Open Selected Item...</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Online &amp;Edit...</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Online Edit...|Online Edit Selected Item...</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Print...</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Print...|Print Selected Item...</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Up One Level</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Up One Level|Go up One Level</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>New &amp;Folder...</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>New Folder...|Create New Folder...</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>C&amp;hange Folder...</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Change Folder...</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Go to Path</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Go to Path|Type the Path of a Folder to Go to</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Delete</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Delete|Delete Selected Items</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Rena&amp;me</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Rename|Rename Selected Item</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Change Per&amp;mission...</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Permission...|Change Permissions of Selected Items...</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Filtering...</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Filtering...|Filtering Files...</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>P&amp;roperties...</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Properties...</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Close</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Close</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Cu&amp;t</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Cut</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Copy</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Copy|Copy Selected Items to Clipboard</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Paste</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Paste|Paste from Clipboard</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Copy &amp;URL</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Copy URL|Copy Selected Item's URL to Clipboard</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Select &amp;All</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Select All</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Invert Selection</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Invert Selection</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Log &amp;Panel</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Log Panel|Toggle Log Panel Visibility</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Quote Command Panel</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Quote Command Panel|Toggle Quote Command Panel Visibility</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Lar&amp;ge Icons</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Large Icons|View File List with Large Icons Style</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>S&amp;mall Icons</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Small Icons|View File List with Small Icons Style</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;List</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>List|View File List with List Style</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Details</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Details|View File List with Details Style</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>View Style</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>View Style|View File List with</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>by &amp;Name</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Name|Arrange Icons by Name</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>by &amp;Type</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Type|Arrange Icons by Type</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>by Si&amp;ze</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Size|Arrange Icons by Size</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>by &amp;Date</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Date|Arrange Icons by Date</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>by &amp;Permission</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Permission|Arrange Icons by Permission</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Arrange Icons</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Refresh</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Refresh|Refresh Folder Tree and File List</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Server &amp;Information...</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Server Information...|View Server Information Dialog Box</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>FTP Ra&amp;w List...</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>FTP Raw List...</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Abort</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Abort|Abort Current FTP Command Processing</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Reconnect</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Reconnect|Log In Again to the Server</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Site &amp;Properties...</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Site Properties|Edit the Site of this Window</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Resuming Transfer</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Resuming|Resuming Transfer</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>AS&amp;CII</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>ASCII|ASCII Transfer Type</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Binary</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Binary|Binary Transfer Type</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Au&amp;to</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Auto|Auto Transfer Type</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Transfer Type</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Telnet...</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Telnet...|Telnet to FTP Server</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Copy Log</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Copy Log|Copy Log to Clipboard</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;File</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Edit</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Arrange &amp;Icons</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;View</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Tools</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Compare Folders</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Compare Folders|Mark What Differs Between the Local and the Remote Folder</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>S&amp;ynchronized Browsing</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Synchronized Browsing|Browse the Local and the Remote Folder in Step</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Synchronize...</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Synchronize...|Synchronize a Local Folder with the Server's Folder</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>TRemoteExpForm</name>
        <message>
            <source>  Folders</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Folders</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Folders visited</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>The folders shown before; pick one to go back to it</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Folder tree</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>The server's folders; the selected one is shown in the file list</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>  Files</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Files</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>File list status</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>What the folder shown holds</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>What is selected</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Log</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>The dialogue with the server and the window's notices</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Path:</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>The folder shown. Type a path (absolute, or from the folder shown) and press Enter to go there.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Tool Bar</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>The log cannot be written to a file: %1</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>The initial folder cannot be used: %1</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>The log file is no longer written: %1</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Authenticate</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>user name</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>password</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>User Name:</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Password:</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>The server does not offer TLS: this connection is not encrypted; the password was sent in plain text.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>The server does not offer TLS: this connection is not encrypted; the login needed no password, but listings and files travel in plain text.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>The login folder cannot be read: %1</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>The connection to %1 was lost</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>The connection to %1 was lost (%2)</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Reconnecting...</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Remote Explorer %1</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>folder name</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Change Folder</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Folder Name or Path:</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Filtering</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Filter:</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>The command cannot be sent: %1</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Reading the password of the site from the keyring...</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>The keyring is locked or refused to give the password; it is asked for instead.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>No keyring is available to read the password from; it is asked for instead.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>The password cannot be read from the keyring (%1); it is asked for instead.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Reading the password from the keyring was aborted; Reconnect logs in.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>This server&apos;s protocol has no raw commands to send</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>This server&apos;s protocol carries every file as it is: no text mode</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>TRemoteFileCommands</name>
        <message numerus="yes">
            <source>Are you sure to delete %Ln selected items?</source>
            <translation>
                <numerusform>Are you sure to delete %Ln selected item?</numerusform>
                <numerusform>Are you sure to delete %Ln selected items?</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <source>%Ln of them are folders: everything in them is deleted with them.</source>
            <translation>
                <numerusform>%Ln of them is a folder: everything in it is deleted with it.</numerusform>
                <numerusform>%Ln of them are folders: everything in them is deleted with them.</numerusform>
            </translation>
        </message>
        <message>
            <source>Remote Explorer</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>new name</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>folder name</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>New Folder</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Folder Name:</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Are you sure to delete [%1]?</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Are you sure to delete the folder [%1]?</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Everything in it is deleted with it.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Cannot delete folder link.</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>TRemotePairSide</name>
        <message>
            <source>The folder name cannot be used: %1</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Synchronized browsing ended: the folder could not be created on the server.</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>TRemotePathNavigator</name>
        <message>
            <source>The path cannot be used: %1</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Cannot go to "%1": the window has not logged in yet.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Cannot go to "%1" now: the window is busy with another request.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Cannot open the folder "%1": %2</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>the server refused it.</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>TRemotePropertiesForm</name>
        <message>
            <source>Properties</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Type:</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Path:</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Size:</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Date:</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Permission:</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Link to:</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Not a link</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>TRemoteStatusBar</name>
        <message>
            <source>Status Bar</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Size of the file being transferred</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Position in the file</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Transfer rate</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Time left</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Part of the file done</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>TRemoteTimeReader</name>
        <message>
            <source>Cannot connect: %1</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>The connection failed: %1</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>The server does not tell exact file times.</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>TRemoteTransfers</name>
        <message>
            <source>Download the selected item(s) to the folder:</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Remote Explorer</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Busy on processing. Do you want to download the selected item(s) in Queue?</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Cannot download into [%1]: there is no such folder.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Cannot download into [%1]: %2</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>The transfer queue is not available.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Cannot create a private temporary folder in [%1]: %2</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>The online editor is not available.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Download failed: %1</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Upload failed: %1</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>TSecretStore</name>
        <message>
            <source>No keyring is available: %1</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>The keyring entry has no name.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>The keyring entry's name contains a NUL character.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>The secret contains a NUL character; the keyring cannot keep it.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>there is no session bus.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>nothing on the session bus keeps secrets.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>The keyring is locked.</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>TSecurityIndicator</name>
        <message>
            <source>Not connected</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Not encrypted: the password and files travel in plain text</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Control connection: %1
Data connections: encrypted</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Control connection: %1
Data connections: not encrypted</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Encrypted connection</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Connection not encrypted</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Encrypted by SSH: logins, listings and files</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Encrypted by SSH (%1): logins, listings and files</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>%1
Host key: %2 %3</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>TServerInfoForm</name>
        <message>
            <source>Server Information</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Host Name:</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Port:</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>IP Address:</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Server Type:</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Server Supports Resuming Transfer</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Server Does not Support Resuming Transfer</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>TSiteBookForm</name>
        <message>
            <source>It holds %1 and %2.</source>
            <translation type="unfinished" />
        </message>
        <message numerus="yes">
            <source>%Ln sites</source>
            <translation>
                <numerusform>%Ln site</numerusform>
                <numerusform>%Ln sites</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <source>%Ln folders</source>
            <translation>
                <numerusform>%Ln folder</numerusform>
                <numerusform>%Ln folders</numerusform>
            </translation>
        </message>
        <message>
            <source>Site Book</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Connect...</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Connect...|Connect to Selected Site...</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Quick Connect...</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Quick Connect...</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>New &amp;Folder</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>New Folder|Make New Folder</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>New &amp;Site...</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>New Site...|Make New Site...</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Delete</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Delete|Delete Selected Node</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Rena&amp;me</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Rename|Rename Selected Node</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>P&amp;roperties...</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Properties...|View Selected Site Properties...</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Hide</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Hide|Hide Site Book</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Ping...</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Ping...|Ping to Selected Site...</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Telnet...</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Telnet...|Telnet to Selected Site...</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Site Book tool bar</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Commands for the selected site or folder</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Site</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Tools</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Sites</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>The saved sites in their folders. Enter connects to a site, F2 renames, Delete deletes.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Selected site</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>The user and host of the selected site</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Remote explorer windows are not available.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Quick Connect</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>New Folder #%1</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>New Site</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Site Book Create Error</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>New name [%1] already exists! Use another name.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Cannot open key for [%1].</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Are you sure to delete [%1]?</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Site Book Delete Confirm</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Site Book Delete Error</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Cannot delete [%1].</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Site Book Rename Error</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Cannot rename from [%1] to [%2]: a name must not be blank nor contain a backslash.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Cannot rename from [%1] to [%2].</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>New name [%1] already exists.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Import from File&amp;Zilla...</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Import from FileZilla...|Import the sites of FileZilla's site manager into the selected folder...</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Import...</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Import...|Import a site list into the selected folder...</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>E&amp;xport...</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Export...|Save the selected folder's sites to a file, without passwords...</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Import from FileZilla</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>FileZilla site manager (sitemanager.xml);;XML files (*.xml);;All files (*)</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Import Site List</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Site lists (*.json);;All files (*)</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Export Site List</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Site Book Export Error</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Sites saved to %1 (without passwords).</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Site Book Import</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Nothing was imported. %1</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Imported %1 in %2.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Imported %1 in %2; skipped %3:</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>and %1 more (see the details)</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Some sites were changed on the way in; the details say how.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Imported %1.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Imported %1; skipped %2:</source>
            <translation type="unfinished" />
        </message>
        <message numerus="yes">
            <source>%Ln site passwords stay in the settings file as plain text: no keyring is available.</source>
            <translation>
                <numerusform>%Ln site password stays in the settings file as plain text: no keyring is available.</numerusform>
                <numerusform>%Ln site passwords stay in the settings file as plain text: no keyring is available.</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <source>%Ln site passwords stay in the settings file as plain text: the keyring did not take them (%1).</source>
            <translation>
                <numerusform>%Ln site password stays in the settings file as plain text: the keyring did not take it (%1).</numerusform>
                <numerusform>%Ln site passwords stay in the settings file as plain text: the keyring did not take them (%1).</numerusform>
            </translation>
        </message>
        <message>
            <source>Site Passwords</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>They move into the keyring at a later start when one is there. This notice is not shown again.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Putting the imported passwords into the keyring...</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Nothing was imported: the folder %1 is gone.</source>
            <translation type="unfinished" />
        </message>
        <message numerus="yes">
            <source>%Ln passwords were put in the keyring.</source>
            <translation>
                <numerusform>%Ln password was put in the keyring.</numerusform>
                <numerusform>%Ln passwords were put in the keyring.</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <source>%Ln passwords were kept in the settings file: no keyring is available.</source>
            <translation>
                <numerusform>%Ln password was kept in the settings file: no keyring is available.</numerusform>
                <numerusform>%Ln passwords were kept in the settings file: no keyring is available.</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <source>%Ln passwords were kept in the settings file: the keyring did not take them (%1).</source>
            <translation>
                <numerusform>%Ln password was kept in the settings file: the keyring did not take it (%1).</numerusform>
                <numerusform>%Ln passwords were kept in the settings file: the keyring did not take them (%1).</numerusform>
            </translation>
        </message>
    </context>
    <context>
        <name>TSitePasswordKeeper</name>
        <message>
            <source>Site Password</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>The keyring did not keep the password of [%1]: %2

Save it in the settings file, as plain text, or do not save it and type it when connecting? Until the program ends it stays in memory either way.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Save in the Settings File</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Do &amp;Not Save</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>TSitePasswords</name>
        <message>
            <source>The site keeps no password in the keyring.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>The site has no id yet.</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>TSitePropertiesForm</name>
        <message>
            <source>Site Properties</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Pages</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>General</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Name:</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Location:</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;General</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Server</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Host Name:</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Port:</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Authentication</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Anonymous Login</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>User Name:</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Password:</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Login</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Connection</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Login Retry:</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Relogin Delay(sec):</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Remember Last &amp;Visit Folder</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Transfer</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Resume Transfer</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Passive Mode</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Transfer Type</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>ASCII</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Binary</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Auto</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;LIST Option:</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Advanced</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Connect...</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;OK</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Cancel</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>A site name cannot be only blanks.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>A site name cannot contain a backslash (\).</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>The name [%1] cannot be used: %2</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>The host name cannot be used: it contains %1.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>The user name cannot be used: it contains %1.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>The password cannot be used: it contains %1.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>The LIST option cannot be used: it contains %1.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Do &amp;not save the password (ask when connecting)</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Save in the settings file (as plain text)</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Reading the keyring...</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Looking for the desktop's keyring...</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>The password is kept in the desktop's keyring.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Passwords cannot be kept safely: no keyring is available.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source> min</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Server &amp;time offset:</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Added to the times the server lists, when comparing folders (MLSD times need none).</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>FTP</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>FTP over TLS (explicit)</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>FTP over TLS (implicit)</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>SFTP</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Protocol:</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Use &amp;TLS if the server offers it</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>For FTP: unchecked, the password and the files travel unencrypted. FTP over TLS always requires TLS; SFTP is always encrypted.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>SFTP servers have no anonymous login.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>SFTP has no data connections: passive mode is for FTP only.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>SFTP always transfers files unchanged: the transfer type is for FTP only.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>SFTP lists folders by itself: the LIST option is for FTP only.</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>TStatusPanel</name>
        <message>
            <source>Status</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>TSyncCommit</name>
        <message>
            <source>Cannot create the folder [%1].</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Cannot move [%1] to the trash: %2</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Cannot create the folder [%1] on the server: %2</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Cannot delete in [%1] on the server: %2</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>The transfer queue is not available.</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>TSyncPreviewModel</name>
        <message>
            <source>Upload</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Download</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Create folder on the server</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Create folder here</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Delete on the server</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Delete here</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>a folder here and a file on the server</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>a file here and a folder on the server</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>cannot tell which is newer</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>the name cannot be used here</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Conflict: %1</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>only on the source</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>newer</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>older (replaced)</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>size differs</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>not on the source</source>
            <translation type="unfinished" />
        </message>
        <message numerus="yes">
            <source>%Ln uploads (%1)</source>
            <translation>
                <numerusform>%Ln upload (%1)</numerusform>
                <numerusform>%Ln uploads (%1)</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <source>%Ln downloads (%1)</source>
            <translation>
                <numerusform>%Ln download (%1)</numerusform>
                <numerusform>%Ln downloads (%1)</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <source>%Ln new folders</source>
            <translation>
                <numerusform>%Ln new folder</numerusform>
                <numerusform>%Ln new folders</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <source>%Ln deletions</source>
            <translation>
                <numerusform>%Ln deletion</numerusform>
                <numerusform>%Ln deletions</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <source>%Ln conflicts</source>
            <translation>
                <numerusform>%Ln conflict</numerusform>
                <numerusform>%Ln conflicts</numerusform>
            </translation>
        </message>
        <message>
            <source>Nothing to do: the folders are in step.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Name</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Action</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Reason</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Size</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>TSyncWalk</name>
        <message>
            <source>Canceled.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Cannot connect: %1</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Cannot list the server folder [%1]: %2</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Cannot read the local folder [%1].</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>lies more than %1 folders deep; not compared</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>TSynchronizeForm</name>
        <message>
            <source>Synchronize</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Local folder</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Browse...</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Browse for the local folder</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Local folder:</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Server folder</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Server &amp;folder:</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Direction</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Upload to the server</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Download from the server</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Both ways, newest wins</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Direction:</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Different when</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Time</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Size</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Time or size</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Different &amp;when:</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Only replace older files</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>D&amp;elete files that are not on the source</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Include masks</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>all files; for example *.html;*.css</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Include:</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Exclude masks</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>nothing; for example *.bak;.git</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>E&amp;xclude:</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Compare</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Compare</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Actions</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Synchronize</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Close</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Cancel</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Local Folder</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>There is no local folder [%1].</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>The server folder cannot be used: %1</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Type the server folder to compare with.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>No server is connected.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Comparing...</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Comparing... %1</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Compared %1.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Comparing canceled.</source>
            <translation type="unfinished" />
        </message>
        <message numerus="yes">
            <source>Delete %Ln items?</source>
            <translation>
                <numerusform>Delete %Ln item?</numerusform>
                <numerusform>Delete %Ln items?</numerusform>
            </translation>
        </message>
        <message>
            <source>Items here go to the trash; items on the server are deleted for good.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Synchronizing...</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Synchronizing canceled; the transfers were not queued.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Some steps failed; the other actions went ahead.</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>TTargetExistsForm</name>
        <message>
            <source>Target Exists</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>The file already exists on the server.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>The file already exists on this computer.</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Existing:</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>New:</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Apply to all files of this operation</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>This transfer cannot resume (text transfers and servers without restart always start again).</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Overwrite</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Overwrite if &amp;newer</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Overwrite if si&amp;ze differs</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Resume</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Re&amp;name</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Skip</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Cancel</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>modified %1</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>size and time unknown</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>TUpdateCheck</name>
        <message>
            <source>New version of Vornalo Explorer 2000 is available!

Current version is %1
New version is %2

Do you want to visit web site for downloading?</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>TUserTrash</name>
        <message>
            <source>"%1" is not a folder</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>cannot make "%1": %2</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>no free name in the trash</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>no home folder is set</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>it holds the trash itself</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>the trash is on another volume and this volume has no usable trash</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>the volume's trash is on another volume</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>TargetExists</name>
        <message>
            <source>Ask</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Overwrite</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Overwrite if newer</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Overwrite if size differs</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Resume</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Rename</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Skip</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Fail</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Cancel</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>TqrvLogDisp</name>
        <message>
            <source>Log</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>TransferProgressTexts</name>
        <message>
            <source>%1 KB/s</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>TypedNames</name>
        <message>
            <source>the name is empty</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>the name is "%1"</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>the name contains "/"</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Remote Explorer</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>The %1 cannot be used: %2</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>the path is empty</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>it contains %1</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>TRelaySource</name>
        <message>
            <source>%1: the source failed</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>cannot resume: the target holds %1 bytes, more than the source&apos;s %2</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>the relay asked for byte %1, the source is at %2</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>transfer incomplete: the source ended after %1 of %2 bytes</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>transfer too long: the source holds more than %1 bytes</source>
            <translation type="unfinished" />
        </message>
    </context>
    <context>
        <name>TLoginQuestionForm</name>
        <message>
            <source>Key Passphrase</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Passphrase for a key of your SSH folder, to log in as %1</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Passphrase for key %1, to log in as %2</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Passphrase:</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Password</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Password for %1</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Password:</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Server Question</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>The server %1 asks:</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>Answer:</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;OK</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>&amp;Cancel</source>
            <translation type="unfinished" />
        </message>
        <message>
            <source>The answer cannot be used: it contains %1</source>
            <translation type="unfinished" />
        </message>
    </context>
</TS>
