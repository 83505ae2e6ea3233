#pragma once
// A small catalogue written byte by byte, and the ledger's subcommands run on it as the command
// line runs them, with their output and exit status kept.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <CLI/CLI.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "ledger/commands.h"
#include "support/catalogue.h"
#include "support/headless.h"
#include "support/plain_title.h"

namespace ledger_testing {

using testing_support::plain_title;
using testing_support::read_bytes;

struct CommandRun {
  int status = -1;
  std::string out, err;
};

struct LedgerTest : testing_support::HeadlessTest {
  testing_support::Catalogue catalogue;

  std::string directory() const { return dir.path.string(); }
  std::string ledger_path() const { return dir.file("REELCHRN.DB"); }
  void write_catalogue() const { catalogue.write(directory()); }

  // One subcommand line, parsed as main parses it (a bad option is status 2).
  CommandRun run(std::vector<std::string> words) const {
    std::ostringstream out, err;
    ledger::Context context{platform::system_files(), directory(), out, err};
    CLI::App app{"test", "reelchronicle"};
    auto command = ledger::add_ledger_commands(app, context);
    words.insert(words.begin(), "reelchronicle");
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    CommandRun result;
    try {
      app.parse(static_cast<int>(argv.size()), argv.data());
      result.status = command().value_or(-1);
    } catch (const CLI::Success& help) {
      result.status = app.exit(help, out, err);
    } catch (const CLI::ParseError& failure) {
      err << failure.what();
      result.status = 2;
    }
    result.out = out.str();
    result.err = err.str();
    return result;
  }

  // A statement run on the ledger file directly, as another program would.
  std::string sql(const std::string& statement) const {
    sqlite3* db = nullptr;
    sqlite3_open(ledger_path().c_str(), &db);
    std::string rows;
    char* message = nullptr;
    sqlite3_exec(
        db, statement.c_str(),
        [](void* into, int columns, char** values, char**) {
          auto& text = *static_cast<std::string*>(into);
          for (int k = 0; k < columns; ++k)
            text += (k > 0 ? "|" : "") + std::string(values[k] != nullptr ? values[k] : "NULL");
          text += "\n";
          return 0;
        },
        &rows, &message);
    if (message != nullptr) {
      rows += std::string("error: ") + message;
      sqlite3_free(message);
    }
    sqlite3_close(db);
    return rows;
  }

  // The title numbers of a text listing ("Title #   12   ALIEN" a line), in order.
  static std::vector<int> numbers(const std::string& listing) {
    std::vector<int> found;
    std::istringstream lines(listing);
    for (std::string line; std::getline(lines, line);)
      if (line.rfind("Title # ", 0) == 0) found.push_back(std::stoi(line.substr(8, 4)));
    return found;
  }

  // The purchase record n as the file holds it now.
  std::string purchase(int n) const {
    return read_bytes(dir.file("REELCHR3.DAT")).substr(static_cast<std::size_t>(n - 1) * 20, 20);
  }
};

}  // namespace ledger_testing
