#pragma once
// A small argument reader: "--name value", "--flag", and positional words, in order.
#include <optional>
#include <string>
#include <vector>

namespace unpark {

class CommandLine {
 public:
  CommandLine(int argc, char** argv, int first = 1);
  explicit CommandLine(std::vector<std::string> args) : args_(std::move(args)) {}
  bool Flag(const std::string& name);
  std::optional<std::string> Value(const std::string& name);
  // A whole number option; reports a bad value through *error.
  std::optional<long long> Int(const std::string& name, std::string* error);
  std::optional<double> Number(const std::string& name, std::string* error);
  // The words left after options were taken, in order.
  std::vector<std::string> Positional() const;
  // The first option nobody asked for, if any.
  std::optional<std::string> Unknown() const;

 private:
  std::vector<std::string> args_;
  std::vector<bool> used_ = std::vector<bool>(args_.size(), false);
};

}  // namespace unpark
