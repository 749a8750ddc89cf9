#pragma once

// A stand-in for the desktop's xdg-open, put first on PATH for as long as it lives, that writes down
// the arguments it was given: for tests that a folder reaches the file browser as one argument and
// never through a shell. Linux only.
#include "support/MessagePump.h"

#include <gtest/gtest.h>
#include <cstdlib>

namespace qvtest
{
class FakeFileBrowser
{
public:
    explicit FakeFileBrowser (const juce::File& scratch)
        : folder (scratch), record (scratch.getChildFile ("args.txt"))
    {
        const auto bin = scratch.getChildFile ("bin");
        bin.createDirectory();
        const auto opener = bin.getChildFile ("xdg-open");
        opener.replaceWithText ("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" + record.getFullPathName() + "'\n", false, false, "\n");
        opener.setExecutePermission (true);
        setenv ("PATH", (bin.getFullPathName() + ":" + oldPath).toRawUTF8(), 1);
    }

    ~FakeFileBrowser() { setenv ("PATH", oldPath.toRawUTF8(), 1); }

    // A folder whose name would run commands if it went through a shell.
    juce::File makeHostileFolder() const
    {
        const auto hostile = folder.getChildFile ("it's $(touch pwned) `touch pwned2` \"q\" ; touch pwned3");
        EXPECT_TRUE (hostile.createDirectory());
        return hostile;
    }

    // Waits (pumping the message loop) until the stand-in has written its record, then checks that it
    // got exactly the folder as its one argument and that no command hidden in the name ran. The
    // record exists as soon as the shell opens it, before anything is written: it is complete once it
    // holds the count's line and at least one argument's.
    void expectOpenedAsOneArgument (const juce::File& opened) const
    {
        ASSERT_TRUE (waitUntil ([this] { return record.loadFileAsString().retainCharacters ("\n").length() >= 2; }, 10000));
        EXPECT_EQ (record.loadFileAsString(), "1\n" + opened.getFullPathName() + "\n");

        for (auto* name : { "pwned", "pwned2", "pwned3" })
        {
            EXPECT_FALSE (juce::File::getCurrentWorkingDirectory().getChildFile (name).exists()) << name;
            EXPECT_FALSE (folder.getChildFile (name).exists()) << name;
        }
    }

private:
    const juce::File folder, record;
    const juce::String oldPath = juce::SystemStats::getEnvironmentVariable ("PATH", {});
};
} // namespace qvtest
