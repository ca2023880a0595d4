<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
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
                <numerusform>%Ln unfertiges Element aus der letzten Sitzung ist wieder in der Warteschlange. Starten Sie die Warteschlange (Dienst &gt; Fortsetzen, Strg+Umschalt+R), um es zu übertragen.</numerusform>
                <numerusform>%Ln unfertige Elemente aus der letzten Sitzung sind wieder in der Warteschlange. Starten Sie die Warteschlange (Dienst &gt; Fortsetzen, Strg+Umschalt+R), um sie zu übertragen.</numerusform>
            </translation>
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
                <numerusform>%Ln Site</numerusform>
                <numerusform>%Ln Sites</numerusform>
            </translation>
        </message>
        <message numerus="yes">
            <source>%Ln folders</source>
            <translation>
                <numerusform>%Ln Ordner</numerusform>
                <numerusform>%Ln Ordner</numerusform>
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
