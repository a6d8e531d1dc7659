#pragma once
// The game as a child process with its standard output on a pipe, read line by line, for the
// end-to-end tests that watch a session while it plays.

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace KorvantaTest {

struct ChildProcess {
  pid_t pid = -1;
  std::FILE* out = nullptr;
  // `args[0]` is the program; standard error goes to `errPath`.
  explicit ChildProcess(const std::vector<std::string>& args, const std::string& errPath = "/dev/null") {
    int fds[2];
    if (pipe(fds) != 0) return;
    std::fflush(nullptr);  // nothing buffered here is written twice by the child
    pid = fork();
    if (pid == 0) {
      dup2(fds[1], 1);
      close(fds[0]);
      close(fds[1]);
      if (!std::freopen(errPath.c_str(), "w", stderr)) _exit(126);
      std::vector<char*> argv;
      argv.reserve(args.size() + 1);
      for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      _exit(127);
    }
    close(fds[1]);
    out = fdopen(fds[0], "r");
  }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ~ChildProcess() {
    if (out) Wait();
  }
  // The next line of its output, without the line end.
  bool ReadLine(std::string* line) {
    char buf[1 << 16];
    if (!out || !std::fgets(buf, sizeof buf, out)) return false;
    *line = buf;
    while (!line->empty() && line->back() == '\n') line->pop_back();
    return true;
  }
  // Closes its output and waits for it: the wait status.
  int Wait() {
    if (out) std::fclose(out);
    out = nullptr;
    int status = 0;
    if (pid > 0) waitpid(pid, &status, 0);
    pid = -1;
    return status;
  }
};

}  // namespace KorvantaTest
