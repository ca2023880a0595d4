<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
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
        <name>QObject</name>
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
        <name>TCarrierForm</name>
        <message numerus="yes">
            <source>%Ln unfinished items from the last session are back in the queue. Start the queue (Service &gt; Resume, Ctrl+Shift+R) to carry them.</source>
            <translation>
                <numerusform>%Ln unfinished item from the last session is back in the queue. Start the queue (Service &gt; Resume, Ctrl+Shift+R) to carry it.</numerusform>
                <numerusform>%Ln unfinished items from the last session are back in the queue. Start the queue (Service &gt; Resume, Ctrl+Shift+R) to carry them.</numerusform>
            </translation>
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
    </context>
</TS>
