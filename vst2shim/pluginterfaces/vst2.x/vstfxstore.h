// The VST2 program and bank records (the layout of .fxp/.fxb files), written for this project.
// JUCE's VST3 wrapper writes its state behind a bank record and reads a bank saved by a VST2 build,
// so that a host can swap one build for the other and keep a project's settings.
// This file is included inside a namespace: it declares plain types only and includes nothing.
// All integers are stored big-endian; the structures only give the positions.
#pragma once

// Record tags, as four-character codes read big-endian.
enum
{
    cMagic           = 0x43636e4b,   // "CcnK": every record starts with it
    fMagic           = 0x46784363,   // "FxCk": program of parameter values
    bankMagic        = 0x46784262,   // "FxBk": bank of parameter programs
    chunkPresetMagic = 0x46504368,   // "FPCh": program holding an opaque chunk
    chunkBankMagic   = 0x46424368    // "FBCh": bank holding an opaque chunk
};

struct fxProgram
{
    int chunkMagic;      // cMagic
    int byteSize;        // size of the record after this field
    int fxMagic;         // fMagic or chunkPresetMagic
    int version;
    int fxID;            // the plug-in's unique ID
    int fxVersion;
    int numParams;
    char prgName[28];

    union
    {
        float params[1];
        struct
        {
            int size;
            char chunk[1];
        } data;
    } content;
};

struct fxBank
{
    int chunkMagic;      // cMagic
    int byteSize;        // size of the record after this field
    int fxMagic;         // bankMagic or chunkBankMagic
    int version;
    int fxID;            // the plug-in's unique ID
    int fxVersion;
    int numPrograms;
    char future[128];

    union
    {
        fxProgram programs[1];
        struct
        {
            int size;
            char chunk[1];
        } data;
    } content;
};
