<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- The program's English texts where a count chooses the wording: the one form for 1, the
     other for every other count. The program loads them at start (InstallTranslations). -->
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name>kelvo</name>
    <message numerus="yes">
        <source>Saved %1. %n character(s) could not be written in Latin-1 and saved as &quot;?&quot;.</source>
        <translation>
            <numerusform>Saved %1. One character could not be written in Latin-1 and was saved as &quot;?&quot;.</numerusform>
            <numerusform>Saved %1. %n characters could not be written in Latin-1 and were saved as &quot;?&quot;.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%1 holds %n FASTA record(s); they were joined into one sequence. kelvo-cli digest, predict and chart work on each record on its own.</source>
        <translation>
            <numerusform>%1 holds one FASTA record; it was taken as the sequence.</numerusform>
            <numerusform>%1 holds %n FASTA records; they were joined into one sequence. kelvo-cli digest, predict and chart work on each record on its own.</numerusform>
        </translation>
    </message>
</context>
</TS>
