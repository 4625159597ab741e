// What the command line tells its user: the help text's layout, and the
// line for an option that does not exist.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace CLI {
class Formatter;
}

// Formats the help: how to start the saver and the dialog, the options with
// their values named and their descriptions wrapped to 80 columns, and the
// environment variables the program reads.
std::shared_ptr<CLI::Formatter> MakeHelpFormatter();

// "unknown option --headles (did you mean --headless?)", the suggestion
// only when one of `known` is near enough to have been meant.
std::string UnknownOptionMessage(const std::string& name, const std::vector<std::string>& known);
