// Times two commands side by side: a warm-up of each, then `runs` pairs,
// the order swapped every other pair so that drift falls on both. Each
// sample is `repeat` back-to-back runs, standard output on /dev/null.
// Prints: median, min and max of the per-pair ratios A/B of wall time, the
// median seconds of one run of A and of B, then the median ratio of CPU
// time (user and system, from wait4), which a busy machine disturbs less.
//
//   pairtime <runs> <repeat> A... -- B...
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

extern char** environ;

namespace {

using command = std::vector<char*>;

struct sample {
  double wall;
  double cpu;
};

double seconds(const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; }

sample run(const command& cmd, int repeat) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  double cpu = 0;
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < repeat; ++i) {
    pid_t pid;
    if (posix_spawn(&pid, cmd[0], &actions, nullptr, cmd.data(), environ) !=
        0) {
      std::perror(cmd[0]);
      std::exit(2);
    }
    int status;
    rusage usage;
    wait4(pid, &status, 0, &usage);
    cpu += seconds(usage.ru_utime) + seconds(usage.ru_stime);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      std::fprintf(stderr, "pairtime: %s failed\n", cmd[0]);
      std::exit(2);
    }
  }
  std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  posix_spawn_file_actions_destroy(&actions);
  return {took.count() / repeat, cpu / repeat};
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 6) {
    std::fprintf(stderr, "usage: pairtime <runs> <repeat> A... -- B...\n");
    return 2;
  }
  int runs = std::atoi(argv[1]);
  int repeat = std::atoi(argv[2]);
  command a, b;
  command* into = &a;
  for (int i = 3; i < argc; ++i) {
    if (std::strcmp(argv[i], "--") == 0 && into == &a) {
      into = &b;
      continue;
    }
    into->push_back(argv[i]);
  }
  if (runs < 1 || repeat < 1 || a.empty() || b.empty()) return 2;
  a.push_back(nullptr);
  b.push_back(nullptr);

  run(a, repeat);
  run(b, repeat);
  std::vector<double> ratios, cpu_ratios, ta, tb;
  for (int i = 0; i < runs; ++i) {
    sample x, y;
    if (i % 2 == 0) {
      x = run(a, repeat);
      y = run(b, repeat);
    } else {
      y = run(b, repeat);
      x = run(a, repeat);
    }
    ta.push_back(x.wall);
    tb.push_back(y.wall);
    ratios.push_back(x.wall / y.wall);
    cpu_ratios.push_back(x.cpu / y.cpu);
  }
  std::printf("%.3f %.3f %.3f %.6f %.6f %.3f\n", median(ratios),
              *std::min_element(ratios.begin(), ratios.end()),
              *std::max_element(ratios.begin(), ratios.end()), median(ta),
              median(tb), median(cpu_ratios));
  return 0;
}
