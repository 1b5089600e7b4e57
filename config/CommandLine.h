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

// Parses the arguments (the program name first) over the given defaults. An address that is not an
// absolute http or https one, or a sleep timer that is not a whole number of minutes from 1 to a
// day, is refused with exit status 2, before anything starts.
CommandLineOutcome parseCommandLine(const QStringList& arguments, const Config& defaults);
