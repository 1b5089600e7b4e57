#pragma once

#include "config/Config.h"

#include <QStringList>

// What the command line asks for: run with a configuration, or print a text and exit.
struct CommandLineOutcome
{
    enum class Action { Run, Exit };
    Action action = Action::Run;
    int exitCode = 0;
    QString output; // for standard output (help, version)
    QString error;  // one line for standard error
    Config config;
};

// Parses the arguments (the program name first) over the given defaults. A value that is not an
// absolute http or https address is refused with exit status 2, before anything starts.
CommandLineOutcome parseCommandLine(const QStringList& arguments, const Config& defaults);
