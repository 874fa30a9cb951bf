/*
 * Keeps the arguments in args_, with a parallel mark in used_ for each one a lookup has taken.
 * Flag, Value, Int and Number set the marks; Positional and Unknown report what is left, so they
 * belong after the last lookup. Until Value("--maps") has run, the file name behind it still
 * counts as a positional word.
 */
#include "app/common/CommandLine.h"

#include <cstdlib>

namespace unpark {

CommandLine::CommandLine(int argc, char** argv, int first) {
  for (int i = first; i < argc; ++i) args_.emplace_back(argv[i]);
  // The member initializer sized used_ while args_ was still empty, so it is sized again here.
  used_.assign(args_.size(), false);
}

bool CommandLine::Flag(const std::string& name) {
  for (size_t i = 0; i < args_.size(); ++i)
    if (args_[i] == name) {
      used_[i] = true;
      return true;
    }
  return false;
}

std::optional<std::string> CommandLine::Value(const std::string& name) {
  // Stops one short, as the last argument has no value behind it.
  for (size_t i = 0; i + 1 < args_.size(); ++i)
    if (args_[i] == name) {
      used_[i] = used_[i + 1] = true;
      return args_[i + 1];
    }
  for (size_t i = 0; i < args_.size(); ++i)
    if (args_[i].rfind(name + "=", 0) == 0) {
      used_[i] = true;
      return args_[i].substr(name.size() + 1);
    }
  return std::nullopt;
}

std::optional<long long> CommandLine::Int(const std::string& name, std::string* error) {
  auto v = Value(name);
  if (!v) return std::nullopt;
  char* end = nullptr;
  long long n = std::strtoll(v->c_str(), &end, 10);
  // "12x" leaves end on the x; an empty text leaves it on the terminator, hence the separate test.
  if (v->empty() || *end != '\0') {
    if (error) *error = name + " needs a whole number, got '" + *v + "'";
    return std::nullopt;
  }
  return n;
}

std::optional<double> CommandLine::Number(const std::string& name, std::string* error) {
  auto v = Value(name);
  if (!v) return std::nullopt;
  char* end = nullptr;
  double n = std::strtod(v->c_str(), &end);
  if (v->empty() || *end != '\0') {
    if (error) *error = name + " needs a number, got '" + *v + "'";
    return std::nullopt;
  }
  return n;
}

std::vector<std::string> CommandLine::Positional() const {
  std::vector<std::string> out;
  for (size_t i = 0; i < args_.size(); ++i)
    if (!used_[i] && args_[i].rfind("--", 0) != 0) out.push_back(args_[i]);
  return out;
}

std::optional<std::string> CommandLine::Unknown() const {
  for (size_t i = 0; i < args_.size(); ++i)
    if (!used_[i] && args_[i].rfind("--", 0) == 0) return args_[i];
  return std::nullopt;
}

}  // namespace unpark
