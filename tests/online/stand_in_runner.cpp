// The scenarios' score service: the tests' loopback stand-in server as a
// small runner. It listens on a free loopback port, starts the program that
// STAND_IN_PROGRAM names with the runner's own arguments, every "{PORT}" in
// them replaced by that port,
// answers publications with 200 and top-list requests with a two-entry list
// (each only after STAND_IN_PAUSE_MS milliseconds, when set: a peer held
// back), and when the program has ended writes each request it saw as one
// line ("<path> <field>=<value> ...") to the file STAND_IN_RECORD names. Its
// exit status is the program's.
//
// STAND_IN_PROGRAM=PROGRAM tovali_stand_in ARGS...
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/http_stand_in.h"

using tovali::test::HttpStandIn;
using tovali::test::StandInReply;
using tovali::test::StandInRequest;

int main(int argc, char** argv) {
  const char* program = std::getenv("STAND_IN_PROGRAM");
  if (program == nullptr || program[0] == '\0') {
    std::fprintf(stderr, "usage: STAND_IN_PROGRAM=PROGRAM %s ARGS...\n", argv[0]);
    return 2;
  }
  const char* pause = std::getenv("STAND_IN_PAUSE_MS");
  const int pauseMs = pause != nullptr ? std::atoi(pause) : 0;
  HttpStandIn server([pauseMs](const StandInRequest& request) {
    if (pauseMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
    if (request.Path() == "/ext/kestrotq_hs/get/") {
      return StandInReply::Status(200, "VER-1.0;\r\nOK\r\n7\r\n1;5;0;97;Bob;\r\n2;7;0;64;Ann;\r\n\r\n");
    }
    return StandInReply::Status(200, "OK");
  });
  if (!server.IsListening()) {
    std::fprintf(stderr, "the stand-in server cannot listen\n");
    return 2;
  }
  std::vector<std::string> args = {program};
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    for (size_t at = arg.find("{PORT}"); at != std::string::npos; at = arg.find("{PORT}")) {
      arg.replace(at, 6, std::to_string(server.Port()));
    }
    args.push_back(arg);
  }
  std::vector<char*> childArgs;
  for (std::string& arg : args) childArgs.push_back(arg.data());
  childArgs.push_back(nullptr);
  std::fflush(nullptr);
  pid_t child = fork();
  if (child < 0) return 2;
  if (child == 0) {
    execv(childArgs[0], childArgs.data());
    std::perror("execv");
    _exit(127);
  }
  int status = 0;
  if (waitpid(child, &status, 0) < 0) return 2;
  if (const char* record = std::getenv("STAND_IN_RECORD")) {
    std::ofstream out(record);
    for (const StandInRequest& request : server.Requests()) {
      out << request.Path();
      for (const auto& [name, value] : request.Form()) out << ' ' << name << '=' << value;
      out << '\n';
    }
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}
