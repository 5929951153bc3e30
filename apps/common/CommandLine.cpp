/*
 * Wraps a CLI11 app so that a parse ends in one of two ways: the program goes on, or it gets an
 * exit code with the text already printed. Parse turns CLI11's help and version exceptions into
 * output on stdout and passes other parse errors to Describe, whose wording goes out through
 * UsageError. Describe and CommandPath read the parse state CLI11 leaves in _app, so they name a
 * subcommand only once a parse has reached it.
 */
#include "CommandLine.h"

#include <cstdio>
#include <vector>

#include <fmt/format.h>

#include "core/BuildConfig.h"

namespace ew {
namespace {

std::string JoinNames(const std::vector<std::string>& names) {
    std::string out;
    for (const auto& n : names) out += (out.empty() ? "" : ", ") + n;
    return out;
}

std::vector<std::string> CommandNames(const CLI::App& app) {
    std::vector<std::string> names;
    // The filter makes CLI11 list the defined subcommands; without one, get_subcommands() gives
    // just those parsed so far.
    for (const CLI::App* sub : app.get_subcommands([](const CLI::App*) { return true; }))
        names.push_back(sub->get_name());
    return names;
}

std::vector<std::string> OptionNames(const CLI::App& app) {
    std::vector<std::string> names;
    for (const CLI::Option* opt : app.get_options())
        if (!opt->get_lnames().empty()) names.push_back("--" + opt->get_lnames().front());
    return names;
}

}  // namespace

CommandLine::CommandLine(const std::string& program, const std::string& description) : _app(description, program) {
    _app.set_version_flag("--version", program + " " + BuildSwitches::FromBuild().version,
                          "print the game's version and exit");
    _app.set_help_flag("-h,--help", "print this help and exit");
}

const CLI::App& CommandLine::Deepest() const {
    const CLI::App* app = &_app;
    for (auto subs = app->get_subcommands(); !subs.empty(); subs = app->get_subcommands()) app = subs.front();
    return *app;
}

std::string CommandLine::CommandPath() const {
    std::string path = _app.get_name();
    const CLI::App* app = &_app;
    for (auto subs = app->get_subcommands(); !subs.empty(); subs = app->get_subcommands()) {
        app = subs.front();
        path += " " + app->get_name();
    }
    return path;
}

std::string CommandLine::Describe(const CLI::ParseError& e) const {
    const CLI::App& at = Deepest();
    // The argument true also collects leftovers held by subcommands, not just those of the top
    // app.
    const std::vector<std::string> extras = _app.remaining(true);
    const std::vector<std::string> commands = CommandNames(at);
    // RequiredError also covers a missing required option, so it counts as a missing command only
    // where commands exist and none was parsed.
    const bool extrasOrMissingCommand =
        dynamic_cast<const CLI::ExtrasError*>(&e) != nullptr ||
        (dynamic_cast<const CLI::RequiredError*>(&e) != nullptr && !commands.empty() && at.get_subcommands().empty());
    if (extrasOrMissingCommand) {
        if (extras.empty()) return fmt::format("a command is needed: {}", JoinNames(commands));
        std::string first = extras.front();
        // A lone "-" is not taken for an option and falls through to the argument messages.
        if (first.size() > 1 && first[0] == '-') {
            // Drops the value so that "--speed=3" is reported as "--speed".
            if (auto eq = first.find('='); eq != std::string::npos) first.resize(eq);
            return fmt::format("{} does not apply here; options: {}", first, JoinNames(OptionNames(at)));
        }
        if (!commands.empty()) return fmt::format("unknown command '{}'; commands: {}", first, JoinNames(commands));
        return fmt::format("unexpected argument '{}'", first);
    }
    return e.what();
}

std::optional<int> CommandLine::Parse(int argc, const char* const* argv) {
    try {
        _app.parse(argc, argv);
        return std::nullopt;
    } catch (const CLI::CallForHelp&) {
        // help() descends into the parsed subcommand, so the text is that command's own.
        std::fputs(_app.help().c_str(), stdout);
        return 0;
    } catch (const CLI::CallForAllHelp&) {
        std::fputs(_app.help("", CLI::AppFormatMode::All).c_str(), stdout);
        return 0;
    } catch (const CLI::CallForVersion& e) {
        std::printf("%s\n", e.what());
        return 0;
    } catch (const CLI::ParseError& e) {
        return UsageError(Describe(e));
    }
}

int CommandLine::UsageError(const std::string& message) const {
    std::string line = message;
    // Library messages may span lines; blanks keep the error on one.
    for (char& c : line)
        if (c == '\n') c = ' ';
    std::fprintf(stderr, "%s: %s\n", CommandPath().c_str(), line.c_str());
    return kUsageError;
}

}  // namespace ew
