// velloran-smoke: checks a Windows build of Velloran.vst3 the way a Windows host meets it,
// under Wine. Prints one line per check and exits non-zero when any check fails.
//
//   velloran-smoke <Velloran.vst3 bundle or the DLL inside it> [--out <folder>] [group...]
//
// Groups: identity walk state settings editor. Without groups all but editor run (the
// editor needs a display).

#include "SmokeChecks.h"

#include <algorithm>
#include <iostream>

namespace
{
using namespace velloran::smoke;

struct Group
{
    const char* name;
    void (*run) (const SmokeTarget&, SmokeReport&);
    bool byDefault;
};

constexpr Group groups[] = {
    { "identity", checkIdentity, true },
    { "walk", checkWalk, true },
    { "state", checkState, true },
    { "settings", checkSettingsLocation, true },
    { "editor", checkEditor, false },
};

/** JUCE 7's Windows hosting loads a DLL path, not a bundle folder: take either. */
juce::File pluginDll (const juce::File& given)
{
    if (given.isDirectory())
        return given.getChildFile ("Contents").getChildFile ("x86_64-win").getChildFile (given.getFileName());

    return given;
}

int run (juce::StringArray args)
{
    if (args.isEmpty() || args[0].startsWith ("-"))
    {
        std::cerr << "usage: velloran-smoke <Velloran.vst3> [--out <folder>] [identity|walk|state|settings|editor ...]\n";
        return 2;
    }

    const auto cwd = juce::File::getCurrentWorkingDirectory();
    SmokeTarget target { pluginDll (cwd.getChildFile (args[0])), {} };
    args.remove (0);

    if (const int out = args.indexOf ("--out"); out >= 0 && out + 1 < args.size())
    {
        target.outputFolder = cwd.getChildFile (args[out + 1]);
        target.outputFolder.createDirectory();
        args.removeRange (out, 2);
    }

    if (! target.plugin.existsAsFile())
    {
        std::cerr << "no plug-in DLL at " << target.plugin.getFullPathName() << "\n";
        return 2;
    }

    SmokeReport report;

    for (const auto& group : groups)
    {
        if (args.isEmpty() ? group.byDefault : args.contains (group.name))
        {
            report.setGroup (group.name);
            group.run (target, report);
        }
    }

    report.setGroup ("arguments");

    for (const auto& name : args)
        if (std::none_of (std::begin (groups), std::end (groups), [&] (const Group& g) { return name == g.name; }))
            report.expect (false, "unknown group " + name);

    std::cout << report.checks() - report.failures() << " of " << report.checks() << " checks passed" << std::endl;
    return report.failures() == 0 && report.checks() > 0 ? 0 : 1;
}
} // namespace

int main (int argc, char* argv[])
{
    juce::ScopedJuceInitialiser_GUI juce;
    juce::StringArray args;

    for (int i = 1; i < argc; ++i)
        args.add (argv[i]);

    const int result = run (args);
    juce::DeletedAtShutdown::deleteAll();
    return result;
}
