// The end-to-end cases in a guest that has no shell: run as its /init, it
// runs the plans that tests/e2e.sh made on the host (E2E_PLAN) and reports
// each run on the console; the host compares (E2E_RESULTS). Linked static
// with the machine's own C library, so that it needs nothing in the guest.
//   guest_runner --no-init [--unit PROGRAM] [--unit-skip TEST]...
//                PROGRAM PLANDIR GROUP...
// As /init (process 1) it takes those arguments from /main/runner.args, one
// a line, mounts what the cases need and powers off at the end.
//
// A plan is one directive a line, of tokens separated by spaces (bytes
// outside a plain set as %XX, the empty token as a lone %):
//   case NAME SECONDS OPTION... -- ARG...   a run of PROGRAM (e2e.sh's run)
//   need FACT OP BYTES REASON               a condition of the next case
//   truncate FILE BYTES | rm FILE | mkfifo FILE
//   errnos CALL ERRNO,...                   the faults' errnos of a call
//   faults SECONDS CALL,...                 e2e.sh's faults group (run_faults)
// The report, a line a run:
//   @@@ case NAME STATUS OUTLEN OUTSUM ERRLEN ERRSUM LINES PEAK BASE MS OUT ERR
// STATUS the exit status, 128 + the signal that ended it, or "hang"; SUM
// POSIX cksum's CRC; LINES stdout's line feeds; PEAK wait4's ru_maxrss in
// KiB; BASE the first mapping's start (--base) or %; MS the run's
// milliseconds; OUT and ERR the first bytes, or all of them (--whole).
//   @@@ skip NAME REASON
//   @@@ call INPUT NAME INDEX ROLE BYTES WRITES   a clean run's call (faults)
// and around each group, as tests/kernel.sh's shell init:
//   @@@ begin GROUP / @@@ end GROUP STATUS SECONDS / @@@ done
#include <fcntl.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <poll.h>
#include <signal.h>
#include <sys/klog.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/ptrace.h>
#include <sys/reboot.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr const char kArgsFile[] = "/main/runner.args";
// The bytes of each stream shown in a report that is not whole.
constexpr std::size_t kHeadBytes = 64;
// The pause after each piece fed to the program (e2e.sh's sleep 0.05).
constexpr long kPieceGapNs = 50'000'000;
// The unit tests' limit, as the shell init's.
constexpr int kUnitSeconds = 900;

bool plain(unsigned char c) {
  return std::isalnum(c) || std::strchr("._/:,=+@^-", c) != nullptr;
}

std::string encode(std::string_view bytes) {
  if (bytes.empty()) return "%";
  std::string out;
  for (unsigned char c : bytes) {
    if (plain(c)) {
      out += static_cast<char>(c);
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      out += hex;
    }
  }
  return out;
}

std::string decode(std::string_view token) {
  if (token == "%") return "";
  std::string out;
  for (std::size_t i = 0; i < token.size(); ++i) {
    if (token[i] == '%' && i + 2 < token.size()) {
      out += static_cast<char>(
          std::stoi(std::string(token.substr(i + 1, 2)), nullptr, 16));
      i += 2;
    } else {
      out += token[i];
    }
  }
  return out;
}

std::vector<std::string> tokens(const std::string& line) {
  std::vector<std::string> out;
  std::istringstream in(line);
  for (std::string t; in >> t;) out.push_back(decode(t));
  return out;
}

// POSIX cksum: CRC-32 (0x04C11DB7, most significant bit first) of the
// bytes, then of their length's bytes, least significant first.
std::uint32_t cksum(std::string_view bytes) {
  static const auto table = [] {
    std::vector<std::uint32_t> t(256);
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t c = i << 24;
      for (int k = 0; k < 8; ++k)
        c = (c & 0x80000000u) ? (c << 1) ^ 0x04C11DB7u : c << 1;
      t[i] = c;
    }
    return t;
  }();
  std::uint32_t crc = 0;
  auto add = [&](unsigned char b) {
    crc = (crc << 8) ^ table[(crc >> 24) ^ b];
  };
  for (unsigned char b : bytes) add(b);
  for (std::uint64_t n = bytes.size(); n != 0; n >>= 8) add(n & 0xFF);
  return ~crc;
}

void say(const std::string& line) {
  std::string l = line + "\n";
  for (std::size_t at = 0; at < l.size();) {
    ssize_t n = write(1, l.data() + at, l.size() - at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    at += static_cast<std::size_t>(n);
  }
}

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A field of /proc/meminfo, in bytes (0 if absent).
long long meminfo(const std::string& key) {
  std::ifstream in("/proc/meminfo");
  for (std::string k; in >> k;) {
    long long kib;
    in >> kib;
    if (k == key + ":") return kib * 1024;
    in.ignore(1 << 10, '\n');
  }
  return 0;
}

// The largest private mapping the kernel grants in one piece, to a page
// (reserved, never touched): a kernel's address space may be smaller than
// the word (m68k's user mappings lie in a window of 768 MiB).
long long mappable() {
  const long long page = sysconf(_SC_PAGESIZE);
  const long long top = sizeof(void*) == 4 ? (1LL << 32) - page : 1LL << 36;
  long long lo = 0, hi = top / page;  // lo pages map, hi + 1 do not
  while (lo < hi) {
    long long mid = lo + (hi - lo + 1) / 2;
    void* p = mmap(nullptr, static_cast<std::size_t>(mid * page), PROT_NONE,
                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (p == MAP_FAILED) {
      hi = mid - 1;
    } else {
      munmap(p, static_cast<std::size_t>(mid * page));
      lo = mid;
    }
  }
  return lo * page;
}

// 1 if the kernel maps a file at a random place in each new program, as
// its loader maps one, else 0 (m68k's places every mapping alike, hppa's
// every file's): three runs of the runner itself (--mapping), each mapping
// its own file, not all at one address. (A fork keeps its parent's layout:
// only an exec draws a new one.)
long long random_mmap() {
  std::set<std::uintptr_t> seen;
  for (int i = 0; i < 3; i++) {
    int p[2];
    if (pipe(p) != 0) return -1;
    pid_t pid = fork();
    if (pid == 0) {
      dup2(p[1], 1);
      execl("/proc/self/exe", "guest_runner", "--mapping", nullptr);
      _exit(127);
    }
    close(p[1]);
    std::uintptr_t a = 0;
    bool got = pid > 0 && read(p[0], &a, sizeof a) == sizeof a;
    close(p[0]);
    if (pid > 0) waitpid(pid, nullptr, 0);
    if (!got) return -1;
    seen.insert(a);
  }
  return seen.size() > 1 ? 1 : 0;
}

long long fact(const std::string& name) {
  if (name == "room") return meminfo("MemTotal") + meminfo("SwapTotal");
  if (name == "available") return meminfo("MemAvailable");
  if (name == "mappable") return mappable();
  if (name == "random_mmap") return random_mmap();
  return -1;
}

struct Case {
  std::string name;
  int seconds = 10;
  bool closed_stdin = false;
  std::string pieces;  // FILE:N,M fed to standard input
  std::string fifo;    // NAME:FILE:N,M fed to a FIFO
  std::string out;     // full, closed, sip, head:N
  bool err_to_out = false;
  long vmem_kib = 0;
  bool whole = false;
  std::string base;  // the FIFO the run waits on
  bool trace = false;
  std::vector<std::string> args;
};

struct Result {
  std::string status;
  std::string out, err;
  long peak_kib = 0;
  std::string base;
  long ms = 0;
  bool hang = false;
};

Case parse_case(const std::vector<std::string>& t) {
  Case c;
  c.name = t.at(1);
  c.seconds = std::stoi(t.at(2));
  std::size_t i = 3;
  auto value = [](const std::string& opt) {
    return opt.substr(opt.find('=') + 1);
  };
  for (; i < t.size() && t[i] != "--"; ++i) {
    const std::string& o = t[i];
    if (o == "--stdin=closed")
      c.closed_stdin = true;
    else if (o.starts_with("--pieces="))
      c.pieces = value(o);
    else if (o.starts_with("--fifo="))
      c.fifo = value(o);
    else if (o.starts_with("--stdout="))
      c.out = value(o);
    else if (o == "--stderr=stdout")
      c.err_to_out = true;
    else if (o.starts_with("--vmem="))
      c.vmem_kib = std::stol(value(o));
    else if (o == "--whole")
      c.whole = true;
    else if (o.starts_with("--trace="))
      c.trace = true;
    else if (o.starts_with("--base="))
      c.base = value(o);
    // --long, --peak: the limit is SECONDS; the peak is always reported.
  }
  for (++i; i < t.size(); ++i) c.args.push_back(t[i]);
  return c;
}

// FILE:N,M: FILE's bytes cut at those offsets.
std::vector<std::string> cut(const std::string& pieces) {
  auto colon = pieces.find(':');
  std::string data = slurp(pieces.substr(0, colon));
  std::vector<std::string> out;
  std::size_t from = 0;
  std::istringstream offsets(
      colon == std::string::npos ? "" : pieces.substr(colon + 1));
  for (std::string n; std::getline(offsets, n, ',');) {
    std::size_t to = std::min<std::size_t>(std::stoul(n), data.size());
    out.push_back(data.substr(from, to - from));
    from = to;
  }
  out.push_back(data.substr(from));
  return out;
}

void unblock_signals() {
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  signal(SIGPIPE, SIG_DFL);
}

// A process that writes the pieces to FD (or to PATH, opened for writing),
// with a pause after each but the last.
pid_t feeder(const std::vector<std::string>& pieces, int fd,
             const std::string& path) {
  pid_t pid = fork();
  if (pid != 0) return pid;
  unblock_signals();
  if (!path.empty()) fd = open(path.c_str(), O_WRONLY);
  if (fd < 0) _exit(1);
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    if (write(fd, pieces[i].data(), pieces[i].size()) < 0) _exit(1);
    if (i + 1 < pieces.size()) {
      timespec gap{0, kPieceGapNs};
      nanosleep(&gap, nullptr);
    }
  }
  _exit(0);
}

long since_ms(Clock::time_point t0) {
  return static_cast<long>(
      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t0)
          .count());
}

// Waits for PID until the deadline; false if it had to be killed.
bool wait_until(pid_t pid, Clock::time_point deadline, int* status,
                rusage* ru) {
  sigset_t chld;
  sigemptyset(&chld);
  sigaddset(&chld, SIGCHLD);
  for (;;) {
    pid_t r = wait4(pid, status, WNOHANG, ru);
    if (r == pid) return true;
    if (r < 0 && errno != EINTR) return true;
    auto left = deadline - Clock::now();
    if (left <= Clock::duration::zero()) {
      kill(pid, SIGKILL);
      while (wait4(pid, status, 0, ru) < 0 && errno == EINTR) {
      }
      return false;
    }
    auto ns = std::min<long long>(
        std::chrono::duration_cast<std::chrono::nanoseconds>(left).count(),
        100'000'000);
    timespec ts{0, static_cast<long>(ns)};
    sigtimedwait(&chld, nullptr, &ts);
  }
}

void end_helper(pid_t pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
  }
}

// The start of PID's first mapping of PROGRAM, as in /proc/PID/maps.
std::string first_mapping(pid_t pid, const std::string& program) {
  std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
  for (std::string line; std::getline(maps, line);)
    if (line.find(program) != std::string::npos)
      return line.substr(0, line.find('-'));
  return "";
}

// A run's end in its result: its status (128 + a signal, or "hang") and
// its peak.
void end_status(Result& r, bool ended, int status, const rusage& ru) {
  r.hang = !ended;
  r.peak_kib = ru.ru_maxrss;
  if (r.hang)
    r.status = "hang";
  else if (WIFSIGNALED(status))
    r.status = std::to_string(128 + WTERMSIG(status));
  else
    r.status = std::to_string(WEXITSTATUS(status));
}

// That, and its streams read back (standard output where it went to a
// file), their files closed and removed.
void settle(Result& r, bool ended, int status, const rusage& ru, bool read_out,
            std::array<int, 2> fds, std::array<std::string, 2> paths) {
  end_status(r, ended, status, ru);
  if (read_out) r.out = slurp(paths[0]);
  r.err = slurp(paths[1]);
  for (int i = 0; i < 2; ++i) {
    close(fds[static_cast<std::size_t>(i)]);
    unlink(paths[static_cast<std::size_t>(i)].c_str());
  }
}

Result run_case(const Case& c, const std::string& program) {
  Result r;
  const std::string out_path = ".runner.out", err_path = ".runner.err";
  int out_fd =
      open(out_path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  int err_fd =
      open(err_path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  int in_pipe[2] = {-1, -1}, out_pipe[2] = {-1, -1};
  if (!c.pieces.empty() && pipe2(in_pipe, O_CLOEXEC) != 0) std::perror("pipe");
  bool reader = c.out == "sip" || c.out.starts_with("head:");
  if (reader && pipe2(out_pipe, O_CLOEXEC) != 0) std::perror("pipe");
  int held = -1;  // the FIFO's writer end, held open while the run waits
  if (!c.base.empty()) {
    mkfifo(c.base.c_str(), 0644);
    held = open(c.base.c_str(), O_RDWR | O_CLOEXEC);
  }
  auto t0 = Clock::now();
  pid_t pid = fork();
  if (pid == 0) {
    unblock_signals();
    if (c.closed_stdin)
      close(0);
    else if (in_pipe[0] >= 0)
      dup2(in_pipe[0], 0);
    else
      dup2(open("/dev/null", O_RDONLY | O_CLOEXEC), 0);
    if (c.out == "closed")
      close(1);
    else if (c.out == "full")
      dup2(open("/dev/full", O_WRONLY | O_CLOEXEC), 1);
    else if (reader)
      dup2(out_pipe[1], 1);
    else
      dup2(out_fd, 1);
    if (c.err_to_out && c.out != "closed")
      dup2(1, 2);
    else
      dup2(err_fd, 2);
    if (c.vmem_kib > 0) {
      rlimit as{static_cast<rlim_t>(c.vmem_kib) * 1024,
                static_cast<rlim_t>(c.vmem_kib) * 1024};
      setrlimit(RLIMIT_AS, &as);
    }
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const auto& a : c.args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  pid_t feed = -1;
  if (!c.pieces.empty()) {
    close(in_pipe[0]);
    feed = feeder(cut(c.pieces), in_pipe[1], "");
    close(in_pipe[1]);
  } else if (!c.fifo.empty()) {
    auto colon = c.fifo.find(':');
    feed = feeder(cut(c.fifo.substr(colon + 1)), -1, c.fifo.substr(0, colon));
  }
  auto deadline = t0 + std::chrono::seconds(c.seconds);
  bool hung = false;
  if (reader) {
    close(out_pipe[1]);
    std::size_t want = c.out == "sip" ? 1 : std::stoul(c.out.substr(5));
    std::string kept;
    while (kept.size() < want) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - Clock::now());
      if (left.count() <= 0) {
        hung = true;
        break;
      }
      pollfd p{out_pipe[0], POLLIN, 0};
      if (poll(&p, 1,
               static_cast<int>(std::min<long long>(left.count(), 100))) <= 0)
        continue;
      char buf[1 << 16];
      ssize_t n =
          read(out_pipe[0], buf, std::min(sizeof buf, want - kept.size()));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      kept.append(buf, static_cast<std::size_t>(n));
    }
    close(out_pipe[0]);
    if (c.out != "sip") r.out = kept;
  }
  if (held >= 0) {
    // The announcement comes before the open; the read then waits.
    for (int i = 0; i < 100; ++i) {
      struct stat st;
      if (fstat(out_fd, &st) == 0 && st.st_size > 0) break;
      usleep(20'000);
    }
    usleep(50'000);
    r.base = first_mapping(pid, program);
    close(held);
  }
  int status = 0;
  rusage ru{};
  if (hung) deadline = Clock::now();
  bool ended = wait_until(pid, deadline, &status, &ru);
  r.ms = since_ms(t0);
  end_helper(feed);
  settle(r, ended, status, ru, !reader, {out_fd, err_fd}, {out_path, err_path});
  return r;
}

void report(const Case& c, const Result& r) {
  auto head = [&](const std::string& s) {
    return encode(c.whole ? std::string_view(s)
                          : std::string_view(s).substr(0, kHeadBytes));
  };
  long lines = 0;
  for (char ch : r.out) lines += ch == '\n';
  std::ostringstream l;
  l << "@@@ case " << encode(c.name) << ' ' << r.status << ' ' << r.out.size()
    << ' ' << cksum(r.out) << ' ' << r.err.size() << ' ' << cksum(r.err) << ' '
    << lines << ' ' << r.peak_kib << ' ' << encode(r.base) << ' ' << r.ms << ' '
    << head(r.out) << ' ' << head(r.err);
  say(l.str());
}

std::string mib(long long bytes) {
  return std::to_string(bytes >> 20) + " MiB";
}

// need FACT OP BYTES REASON: true if the case runs, else its skip said.
bool needed(const std::vector<std::string>& need, const std::string& name) {
  long long v = fact(need.at(1)), bytes = std::stoll(need.at(3));
  const std::string& op = need.at(2);
  bool ok = op == "gt" ? v > bytes : op == "ge" ? v >= bytes : false;
  if (ok) return true;
  std::string reason = need.at(4);
  if (auto at = reason.find("{}"); at != std::string::npos)
    reason.replace(at, 2, mib(v));
  if (v < 0) reason = "the runner knows no fact " + need.at(1);
  say("@@@ skip " + encode(name) + " " + encode(reason));
  return false;
}

// Faults injected as e2e.sh's faults group has strace inject them: the
// program's calls of the kinds traced come to this process by seccomp's
// user notification, and each is let through or failed with an errno.
struct Call {
  std::string name;
  int k = 0;  // its index among the calls of its name
  std::string role;
  long long bytes = 0;  // on standard output before it
  int writes = 0;       // up to and including it
};

struct Inject {
  std::string name;
  int from, to, err;
};

struct Syscall {
  const char* name;
  long nr;
};

const std::vector<Syscall>& known_calls() {
  static const std::vector<Syscall> all{
      {"openat", SYS_openat}, {"read", SYS_read},     {"write", SYS_write},
      {"close", SYS_close},   {"munmap", SYS_munmap}, {"prctl", SYS_prctl},
#ifdef SYS_mmap
      {"mmap", SYS_mmap},
#endif
#ifdef SYS_mmap2
      {"mmap2", SYS_mmap2},
#endif
  };
  return all;
}

std::string name_of(long nr) {
  for (const auto& c : known_calls())
    if (c.nr == nr) return c.name;
  return "?";
}

int errno_of(const std::string& name) {
  static const std::pair<const char*, int> table[] = {
      {"ENOENT", ENOENT}, {"EMFILE", EMFILE}, {"EACCES", EACCES},
      {"EIO", EIO},       {"EINTR", EINTR},   {"ENOSPC", ENOSPC},
      {"EPIPE", EPIPE},   {"ENOMEM", ENOMEM}, {"EINVAL", EINVAL}};
  for (const auto& [n, e] : table)
    if (name == n) return e;
  return EINVAL;
}

// A BPF program that hands the calls numbered NRS to the listener.
std::vector<sock_filter> notify_filter(const std::vector<long>& nrs,
                                       __u32 action = SECCOMP_RET_USER_NOTIF) {
  std::vector<sock_filter> f{
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr))};
  for (std::size_t i = 0; i < nrs.size(); ++i)
    f.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<__u32>(nrs[i]),
                         static_cast<__u8>(nrs.size() - i), 0));
  f.push_back(BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW));
  f.push_back(BPF_STMT(BPF_RET | BPF_K, action));
  return f;
}

void send_fd(int socket, int fd, int err) {
  char byte = static_cast<char>(err);
  iovec io{&byte, 1};
  alignas(cmsghdr) char space[CMSG_SPACE(sizeof(int))] = {};
  msghdr m{};
  m.msg_iov = &io;
  m.msg_iovlen = 1;
  if (fd >= 0) {
    m.msg_control = space;
    m.msg_controllen = sizeof space;
    cmsghdr* c = CMSG_FIRSTHDR(&m);
    c->cmsg_level = SOL_SOCKET;
    c->cmsg_type = SCM_RIGHTS;
    c->cmsg_len = CMSG_LEN(sizeof(int));
    std::memcpy(CMSG_DATA(c), &fd, sizeof fd);
  }
  sendmsg(socket, &m, 0);
}

// The listener's descriptor, or -errno as the child said it.
int receive_fd(int socket) {
  char byte = 0;
  iovec io{&byte, 1};
  alignas(cmsghdr) char space[CMSG_SPACE(sizeof(int))] = {};
  msghdr m{};
  m.msg_iov = &io;
  m.msg_iovlen = 1;
  m.msg_control = space;
  m.msg_controllen = sizeof space;
  if (recvmsg(socket, &m, MSG_CMSG_CLOEXEC) <= 0) return -EPIPE;
  cmsghdr* c = CMSG_FIRSTHDR(&m);
  if (c == nullptr || c->cmsg_type != SCM_RIGHTS) return -(byte ? byte : EPERM);
  int fd;
  std::memcpy(&fd, CMSG_DATA(c), sizeof fd);
  return fd;
}

// The string at ADDR in PID's memory.
std::string string_at(pid_t pid, std::uint64_t addr) {
  int fd = open(("/proc/" + std::to_string(pid) + "/mem").c_str(),
                O_RDONLY | O_CLOEXEC);
  std::string s;
  const std::uint64_t page = static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
  while (fd >= 0 && s.size() < 4096) {
    char buf[256];
    std::size_t want = std::min<std::uint64_t>(sizeof buf, page - addr % page);
    ssize_t n = pread(fd, buf, want, static_cast<off_t>(addr));
    if (n <= 0) break;
    std::size_t len = strnlen(buf, static_cast<std::size_t>(n));
    s.append(buf, len);
    if (len < static_cast<std::size_t>(n)) break;
    addr += static_cast<std::uint64_t>(n);
  }
  if (fd >= 0) close(fd);
  return s;
}

struct Supervised {
  Result result;
  std::vector<Call> calls;
  std::string unsupported;  // why no listener could be had
};

// PROGRAM INPUT ALIGNMENT with the calls named TRACED handed to this
// process: each recorded, and failed where INJECTS says.
Supervised supervise(const std::string& program, const std::string& input,
                     const std::string& align,
                     const std::vector<std::string>& traced,
                     const std::vector<Inject>& injects, int seconds) {
  Supervised s;
  std::vector<long> nrs;
  for (const auto& c : known_calls())
    if (std::find(traced.begin(), traced.end(), c.name) != traced.end())
      nrs.push_back(c.nr);
  auto filter = notify_filter(nrs);
  const std::string out_path = ".runner.out", err_path = ".runner.err";
  int out_fd =
      open(out_path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  int err_fd =
      open(err_path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  int sv[2];
  socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sv);
  auto t0 = Clock::now();
  pid_t pid = fork();
  if (pid == 0) {
    unblock_signals();
    dup2(open("/dev/null", O_RDONLY | O_CLOEXEC), 0);
    dup2(out_fd, 1);
    dup2(err_fd, 2);
    // From here to the program's start no traced call is made: the
    // listener and the socket close on exec.
    prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0);
    sock_fprog prog{static_cast<unsigned short>(filter.size()), filter.data()};
    long listener = -1;
#ifdef SYS_seccomp
    listener = syscall(SYS_seccomp, SECCOMP_SET_MODE_FILTER,
                       SECCOMP_FILTER_FLAG_NEW_LISTENER, &prog);
#else
    errno = ENOSYS;
#endif
    send_fd(sv[1], static_cast<int>(listener), listener < 0 ? errno : 0);
    if (listener < 0) _exit(126);
    std::vector<char*> argv{const_cast<char*>(program.c_str()),
                            const_cast<char*>(input.c_str()),
                            const_cast<char*>(align.c_str()), nullptr};
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  close(sv[1]);
  int listener = receive_fd(sv[0]);
  close(sv[0]);
  auto deadline = t0 + std::chrono::seconds(seconds);
  if (listener < 0) {
    s.unsupported =
        std::string("seccomp's user notification: ") + std::strerror(-listener);
  } else {
    int exited = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    std::map<std::string, int> count;
    long long bytes = 0;
    int writes = 0;
    for (;;) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - Clock::now());
      if (left.count() <= 0) break;
      pollfd p[2] = {{listener, POLLIN, 0}, {exited, POLLIN, 0}};
      int n = poll(p, exited >= 0 ? 2 : 1,
                   static_cast<int>(std::min<long long>(left.count(), 20)));
      if (n < 0 && errno != EINTR) break;
      if (p[0].revents & POLLIN) {
        seccomp_notif req;
        std::memset(&req, 0, sizeof req);
        if (ioctl(listener, SECCOMP_IOCTL_NOTIF_RECV, &req) != 0) continue;
        Call call{name_of(req.data.nr), 0, "", bytes, writes};
        call.k = ++count[call.name];
        call.role = call.name;
        if (call.name == "write") {
          call.writes = ++writes;
          call.role = req.data.args[0] == 1 ? "write_out" : "write_err";
        } else if (call.name == "openat") {
          call.role = string_at(pid, req.data.args[1]) == input ? "open_input"
                                                                : "open_zero";
        }
        seccomp_notif_resp resp;
        std::memset(&resp, 0, sizeof resp);
        resp.id = req.id;
        resp.flags = SECCOMP_USER_NOTIF_FLAG_CONTINUE;
        for (const auto& i : injects)
          if (i.name == call.name && i.from <= call.k && call.k <= i.to) {
            resp.flags = 0;
            resp.error = -i.err;
          }
        if (call.role == "write_out" && resp.flags != 0)
          bytes += static_cast<long long>(req.data.args[2]);
        s.calls.push_back(call);
        ioctl(listener, SECCOMP_IOCTL_NOTIF_SEND, &resp);
        continue;
      }
      if ((p[0].revents & (POLLHUP | POLLERR)) || (p[1].revents & POLLIN))
        break;
      if (exited < 0 && waitpid(pid, nullptr, WNOHANG | WNOWAIT) == pid) break;
    }
    if (exited >= 0) close(exited);
    close(listener);
  }
  int status = 0;
  rusage ru{};
  bool ended = wait_until(pid, deadline, &status, &ru);
  Result& r = s.result;
  r.ms = since_ms(t0);
  end_status(r, ended, status, ru);
  // The mark that e2e.sh's faulted prints after the run.
  r.out = slurp(out_path) + "x";
  r.err = slurp(err_path);
  close(out_fd);
  close(err_fd);
  unlink(out_path.c_str());
  unlink(err_path.c_str());
  return s;
}

struct Faults {
  std::string program;
  int seconds;
  std::vector<std::string> calls;  // in e2e.sh's order
  std::map<std::string, std::vector<std::string>> errnos;
  bool hung = false;
};

void report_run(const std::string& name, const Result& r) {
  Case c;
  c.name = name;
  report(c, r);
}

// The clean run of INPUT, its calls reported; false if it could not be
// made (the group then ends).
bool clean_run(Faults& f, const std::string& input,
               const std::vector<std::string>& traced,
               std::vector<Call>* calls) {
  Supervised s = supervise(f.program, input, "8", traced, {}, f.seconds);
  if (!s.unsupported.empty()) {
    say("@@@ skip all " + encode(s.unsupported));
    return false;
  }
  report_run(input + ":clean", s.result);
  if (s.result.hang) return !(f.hung = true);
  *calls = s.calls;
  return true;
}

void say_calls(const std::string& input, const std::vector<Call>& calls) {
  for (const auto& c : calls)
    say("@@@ call " + input + " " + c.name + " " + std::to_string(c.k) + " " +
        c.role + " " + std::to_string(c.bytes) + " " +
        std::to_string(c.writes));
}

// e2e.sh's calls_but_reads_and_writes_of: the writes traced only as far as
// the M-th, failed, M doubling from 4 until the run makes the clean one's
// other calls.
bool cut_calls(Faults& f, const std::string& input, std::vector<Call>* out) {
  std::vector<std::string> kinds;
  for (const auto& n : f.calls)
    if (n != "read" && n != "write") kinds.push_back(n);
  std::vector<Call> clean;
  if (!clean_run(f, input, kinds, &clean)) return false;
  auto with_write = kinds;
  with_write.push_back("write");
  auto same = [](const Call& a, const Call& b) {
    return a.name == b.name && a.k == b.k && a.role == b.role;
  };
  for (int m = 4;; m *= 2) {
    Supervised s = supervise(f.program, input, "8", with_write,
                             {{"write", m, m, EIO}}, f.seconds);
    if (s.result.hang) {
      report_run(input + ":cut_at_write_" + std::to_string(m), s.result);
      return !(f.hung = true);
    }
    out->clear();
    for (const auto& c : s.calls)
      if (c.name != "write") out->push_back(c);
    if (std::equal(out->begin(), out->end(), clean.begin(), clean.end(), same))
      return true;
    if (out->size() >= clean.size()) return true;
  }
}

// e2e.sh's fault: CALL failed with ERR; with STDERR the message's own
// write fails too.
void fault(Faults& f, const std::string& input, const Call& call,
           const std::string& err, bool stderr_too) {
  std::vector<std::string> traced{call.name};
  std::vector<Inject> inj{{call.name, call.k, call.k, errno_of(err)}};
  if (stderr_too) {
    int next = call.writes + 1;
    if (call.name == "write") {
      inj[0].to = next;
    } else {
      traced.push_back("write");
      inj.push_back({"write", next, next, EIO});
    }
  }
  Supervised s = supervise(f.program, input, "8", traced, inj, f.seconds);
  report_run(input + ":" + call.name + "#" + std::to_string(call.k) + "(" +
                 call.role + "):" + err + (stderr_too ? ":stderr" : ""),
             s.result);
  f.hung = f.hung || s.result.hang;
}

// Why this kernel cannot have a seccomp filter installed (none built in, as
// on alpha, m68k and sparc64), or "" where it can: a child tries one that
// allows every call. (The trace and the fault injection need one.)
std::string no_seccomp_filter() {
  pid_t pid = fork();
  if (pid == 0) {
    sock_filter allow[] = {BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW)};
    sock_fprog prog{1, allow};
    prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0);
    _exit(prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &prog, 0, 0) == 0
              ? 0
              : errno & 0xff);
  }
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid)
    return "no child to try a seccomp filter in";
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return "";
  return std::string("this kernel installs no seccomp filter (") +
         std::strerror(WIFEXITED(status) ? WEXITSTATUS(status) : EINVAL) +
         "), by which the runner sees the program's calls";
}

// The runs of e2e.sh's faults group: every call of three records with
// every errno (and each with a message, with that message's write failing
// too); the first, a middle and the last call of each kind on a larger
// input.
void run_faults(Faults& f) {
  if (std::string missing = no_seccomp_filter(); !missing.empty()) {
    say("@@@ skip all " + encode(missing));
    return;
  }
  std::vector<Call> calls;
  if (!clean_run(f, "three.txt", f.calls, &calls)) return;
  say_calls("three.txt", calls);
  for (const auto& c : calls) {
    for (const auto& e : f.errnos[c.name]) {
      fault(f, "three.txt", c, e, false);
      if (f.hung) return;
    }
    if (c.name != "close" && c.name != "munmap" && c.name != "prctl" &&
        !f.errnos[c.name].empty()) {
      fault(f, "three.txt", c, f.errnos[c.name][0], true);
      if (f.hung) return;
    }
  }
  std::map<std::string, std::string> covered;
  for (const std::string input : {"many.txt", "several.txt"}) {
    bool ok = input == "many.txt" ? cut_calls(f, input, &calls)
                                  : clean_run(f, input, f.calls, &calls);
    if (!ok) return;
    say_calls(input, calls);
    for (const auto& name : f.calls) {
      std::vector<Call> of;
      for (const auto& c : calls)
        if (c.name == name) of.push_back(c);
      int total = static_cast<int>(of.size());
      if (total == 0 || covered.count(name) || total > 65535) continue;
      covered[name] = input;
      std::vector<int> ks{1, (total + 1) / 2, total};
      ks.erase(std::unique(ks.begin(), ks.end()), ks.end());
      for (int k : ks) {
        fault(f, input, of[static_cast<std::size_t>(k - 1)],
              f.errnos[name].at(0), false);
        if (f.hung) return;
      }
    }
  }
}

// The trace of e2e.sh's trace group: the calls of the traced kinds as
// strace prints them ("name(arguments) = result", only as much of strace's
// notation as the group reads), from ptrace's stops at each: seccomp's
// SECCOMP_RET_TRACE stops the program at those calls alone, and
// PTRACE_GET_SYSCALL_INFO reads them the same way on every machine.
std::string hex(std::uint64_t v) {
  char b[24];
  std::snprintf(b, sizeof b, "0x%llx", static_cast<unsigned long long>(v));
  return b;
}

std::string prot_text(std::uint64_t p) {
  if (p == PROT_NONE) return "PROT_NONE";
  std::string s;
  for (auto [bit, name] : {std::pair{PROT_READ, "PROT_READ"},
                           {PROT_WRITE, "PROT_WRITE"},
                           {PROT_EXEC, "PROT_EXEC"}})
    if (p & static_cast<std::uint64_t>(bit)) {
      s += (s.empty() ? "" : "|") + std::string(name);
      p &= ~static_cast<std::uint64_t>(bit);
    }
  return p ? s + (s.empty() ? "" : "|") + hex(p) : s;
}

std::string map_text(std::uint64_t f) {
  std::string s = (f & MAP_SHARED) ? "MAP_SHARED" : "MAP_PRIVATE";
  f &= ~static_cast<std::uint64_t>(MAP_SHARED | MAP_PRIVATE);
  return f ? s + "|" + hex(f) : s;
}

// An argument or result of the machine's word as the int it is.
long long as_int(std::uint64_t v) {
  return static_cast<long long>(static_cast<long>(v));
}

std::string traced_line(pid_t pid, const std::string& name,
                        std::array<std::uint64_t, 6> a, std::int64_t rval,
                        bool is_error) {
#if defined(__s390__)
  // s390's mmap takes the address of a block of its six arguments, each a
  // word of the machine's (4 bytes on 31-bit s390, whose runner is its own).
  if (name == "mmap") {
    int fd = open(("/proc/" + std::to_string(pid) + "/mem").c_str(),
                  O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
      unsigned long b[6] = {};
      if (pread(fd, b, sizeof b, static_cast<off_t>(a[0])) == sizeof b)
        for (int i = 0; i < 6; ++i) a[static_cast<std::size_t>(i)] = b[i];
      close(fd);
    }
  }
#endif
  std::string args;
  if (name == "openat") {
    args = (as_int(a[0]) == AT_FDCWD ? std::string("AT_FDCWD")
                                     : std::to_string(as_int(a[0]))) +
           ", \"" + string_at(pid, a[1]) + "\", " + hex(a[2]);
  } else if (name == "mmap" || name == "mmap2") {
    args = (a[0] ? hex(a[0]) : "NULL") + ", " + std::to_string(a[1]) + ", " +
           prot_text(a[2]) + ", " + map_text(a[3]) + ", " +
           std::to_string(as_int(a[4])) + ", " + std::to_string(a[5]);
  } else if (name == "mprotect") {
    args = hex(a[0]) + ", " + std::to_string(a[1]) + ", " + prot_text(a[2]);
  } else {
    args = hex(a[0]) + ", " + std::to_string(a[1]);
  }
  std::string result;
  if (is_error)
    result = "-1 E" + std::to_string(-rval);
  else if (name == "mmap" || name == "mmap2")
    result = hex(static_cast<unsigned long>(rval));
  else
    result = std::to_string(rval);
  return name + "(" + args + ") = " + result;
}

// C's run with the calls named TRACED traced, each said as a trace line of
// the case before its report. Standard output a file, or (--stdout=line)
// a pipe whose reader leaves after the first line.
Result traced_case(const Case& c, const std::string& program,
                   const std::vector<std::string>& traced) {
  Result r;
  std::vector<long> nrs;
  for (const auto& k : known_calls())
    if (std::find(traced.begin(), traced.end(), k.name) != traced.end())
      nrs.push_back(k.nr);
#ifdef SYS_mprotect
  if (std::find(traced.begin(), traced.end(), "mprotect") != traced.end())
    nrs.push_back(SYS_mprotect);
#endif
  auto filter = notify_filter(nrs, SECCOMP_RET_TRACE);
  const std::string out_path = ".runner.out", err_path = ".runner.err";
  int out_fd =
      open(out_path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  int err_fd =
      open(err_path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  int out_pipe[2] = {-1, -1};
  bool reader = c.out == "line";
  if (reader && pipe2(out_pipe, O_CLOEXEC) != 0) std::perror("pipe");
  auto t0 = Clock::now();
  pid_t pid = fork();
  if (pid == 0) {
    unblock_signals();
    dup2(open("/dev/null", O_RDONLY | O_CLOEXEC), 0);
    dup2(reader ? out_pipe[1] : out_fd, 1);
    dup2(err_fd, 2);
    ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
    prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0);
    sock_fprog prog{static_cast<unsigned short>(filter.size()), filter.data()};
    prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &prog, 0, 0);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const auto& a : c.args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  if (reader) close(out_pipe[1]);
  auto deadline = t0 + std::chrono::seconds(c.seconds);
  std::string name;
  std::array<std::uint64_t, 6> args{};
  int status = 0;
  rusage ru{};
  bool ended = false, options = false;
  while (!ended) {
    if (Clock::now() >= deadline) break;
    pid_t w = wait4(pid, &status, WNOHANG | __WALL, &ru);
    if (w == pid && (WIFEXITED(status) || WIFSIGNALED(status))) {
      ended = true;
      break;
    }
    if (w == pid && WIFSTOPPED(status)) {
      int sig = WSTOPSIG(status), event = status >> 16;
      long resume = PTRACE_CONT, deliver = 0;
      __ptrace_syscall_info info{};
      if (!options) {
        // The stop at the start of the program (exec's SIGTRAP).
        ptrace(PTRACE_SETOPTIONS, pid, nullptr,
               PTRACE_O_TRACESYSGOOD | PTRACE_O_TRACESECCOMP |
                   PTRACE_O_EXITKILL | PTRACE_O_TRACEEXEC);
        options = true;
      } else if (event == PTRACE_EVENT_SECCOMP) {
        ptrace(PTRACE_GET_SYSCALL_INFO, pid,
               reinterpret_cast<void*>(sizeof info), &info);
        name = name_of(static_cast<long>(info.seccomp.nr));
#ifdef SYS_mprotect
        if (info.seccomp.nr == SYS_mprotect) name = "mprotect";
#endif
        for (int i = 0; i < 6; ++i)
          args[static_cast<std::size_t>(i)] = info.seccomp.args[i];
#if defined(__mips__) && _MIPS_SIM == _ABIO32
        // o32's fifth and sixth arguments are on the stack, past the four
        // words kept for the first four: the kernel's record of the call
        // for seccomp has them as 0. (The address as a pointer: a 64-bit
        // value takes two slots of ptrace's variable arguments.)
        for (std::size_t i = 4; i < 6; ++i) {
          errno = 0;
          auto at = static_cast<std::uintptr_t>(info.stack_pointer + 4 * i);
          long w = ptrace(PTRACE_PEEKDATA, pid, reinterpret_cast<void*>(at),
                          nullptr);
          if (errno == 0) args[i] = static_cast<std::uint32_t>(w);
        }
#endif
        resume = PTRACE_SYSCALL;  // to the call's exit
      } else if (sig == (SIGTRAP | 0x80)) {
        ptrace(PTRACE_GET_SYSCALL_INFO, pid,
               reinterpret_cast<void*>(sizeof info), &info);
        if (info.op == PTRACE_SYSCALL_INFO_EXIT && !name.empty())
          say("@@@ trace " + encode(c.name) + " " +
              encode(traced_line(pid, name, args, info.exit.rval,
                                 info.exit.is_error != 0)));
        name.clear();
      } else if (event == 0 && sig != SIGTRAP) {
        deliver = sig;  // a signal for the program (SIGPIPE)
      }
      ptrace(static_cast<__ptrace_request>(resume), pid, nullptr,
             reinterpret_cast<void*>(deliver));
      continue;
    }
    if (reader && out_pipe[0] >= 0) {
      pollfd p{out_pipe[0], POLLIN, 0};
      if (poll(&p, 1, 2) > 0) {
        char buf[4096];
        ssize_t n = read(out_pipe[0], buf, sizeof buf);
        if (n <= 0 || std::memchr(buf, '\n', static_cast<std::size_t>(n))) {
          close(out_pipe[0]);
          out_pipe[0] = -1;
        }
      }
      continue;
    }
    sigset_t chld;
    sigemptyset(&chld);
    sigaddset(&chld, SIGCHLD);
    timespec ts{0, 20'000'000};
    sigtimedwait(&chld, nullptr, &ts);
  }
  if (!ended) {
    kill(pid, SIGKILL);
    while (wait4(pid, &status, __WALL, &ru) > 0 && !WIFEXITED(status) &&
           !WIFSIGNALED(status)) {
    }
  }
  if (reader && out_pipe[0] >= 0) close(out_pipe[0]);
  r.ms = since_ms(t0);
  settle(r, ended, status, ru, !reader, {out_fd, err_fd}, {out_path, err_path});
  return r;
}

// The group's plan run in a scratch copy of its fixtures: 0, 1 if a run
// hung (the cases after it are not run, as e2e.sh's ended_by_hang), 2 if
// there is no plan.
int run_group(const std::string& group, const std::string& plans,
              const std::string& program) {
  // Read whole first: no descriptor of the runner's is open in a run.
  std::vector<std::string> lines;
  {
    std::ifstream plan(plans + "/" + group + ".plan");
    if (!plan) {
      say("no plan " + plans + "/" + group + ".plan");
      return 2;
    }
    for (std::string l; std::getline(plan, l);) lines.push_back(l);
  }
  const char* tmp = std::getenv("TMPDIR");
  std::string scratch =
      std::string(tmp && *tmp ? tmp : "/tmp") + "/runner." + group + ".XXXXXX";
  if (mkdtemp(scratch.data()) == nullptr) {
    std::perror("mkdtemp");
    return 2;
  }
  std::error_code ec;
  fs::copy(plans + "/" + group, scratch, fs::copy_options::recursive, ec);
  auto back = fs::current_path();
  fs::current_path(scratch);
  int rc = 0;
  std::vector<std::vector<std::string>> need;
  Faults faults{program, 0, {}, {}};
  std::vector<std::string> traced;
  for (const std::string& line : lines) {
    if (rc != 0) break;
    auto t = tokens(line);
    if (t.empty()) continue;
    const std::string& what = t[0];
    if (what == "need") {
      need.push_back(t);
    } else if (what == "truncate") {
      // A fixture of the wrong size would pass for the program's fault:
      // the group ends here, its cases unreported.
      if (truncate(t.at(1).c_str(), std::stoll(t.at(2))) != 0) {
        std::perror(t[1].c_str());
        rc = 1;
      }
    } else if (what == "rm") {
      unlink(t.at(1).c_str());
    } else if (what == "mkfifo") {
      mkfifo(t.at(1).c_str(), 0644);
    } else if (what == "traced") {
      traced.clear();
      std::istringstream list(t.at(1));
      for (std::string n; std::getline(list, n, ',');) traced.push_back(n);
      // The kernel's page, as e2e.sh reads it from smaps.
      say("@@@ fact page " + std::to_string(sysconf(_SC_PAGESIZE)));
      std::string missing = no_seccomp_filter();
      if (!missing.empty()) {
        say("@@@ skip all " + encode(missing));
        break;
      }
    } else if (what == "errnos") {
      std::istringstream list(t.at(2));
      for (std::string e; std::getline(list, e, ',');)
        faults.errnos[t[1]].push_back(e);
    } else if (what == "faults") {
      faults.seconds = std::stoi(t.at(1));
      std::istringstream list(t.at(2));
      for (std::string n; std::getline(list, n, ',');)
        if (std::any_of(known_calls().begin(), known_calls().end(),
                        [&](const Syscall& c) { return n == c.name; }))
          faults.calls.push_back(n);
      run_faults(faults);
      if (faults.hung) rc = 1;
    } else if (what == "case") {
      Case c = parse_case(t);
      bool go = std::all_of(need.begin(), need.end(),
                            [&](const auto& n) { return needed(n, c.name); });
      need.clear();
      if (!go) continue;
      Result r =
          c.trace ? traced_case(c, program, traced) : run_case(c, program);
      report(c, r);
      // A run that waits on its FIFO is not a case of its own.
      if (r.hang && c.base.empty()) rc = 1;
    } else {
      say("unknown plan line: " + line);
    }
  }
  fs::current_path(back);
  fs::remove_all(scratch, ec);
  return rc;
}

// The unit tests from /tmp, their output on the console.
int run_unit(const std::string& unit, const std::vector<std::string>& skips) {
  std::string filter;
  for (const auto& s : skips) {
    say("skip " + s + ": left out of this run (MAIN_KERNEL_LEAVE_OUT)");
    filter += (filter.empty() ? "" : ":") + s;
  }
  pid_t pid = fork();
  if (pid == 0) {
    unblock_signals();
    if (chdir("/tmp") != 0) std::perror("/tmp");
    dup2(1, 2);
    std::string f = "--gtest_filter=-" + filter;
    std::vector<char*> argv{const_cast<char*>(unit.c_str()),
                            const_cast<char*>("--gtest_color=no")};
    if (!filter.empty()) argv.push_back(f.data());
    argv.push_back(nullptr);
    execv(unit.c_str(), argv.data());
    _exit(127);
  }
  int status = 0;
  rusage ru{};
  if (!wait_until(pid, Clock::now() + std::chrono::seconds(kUnitSeconds),
                  &status, &ru))
    return 124;
  return WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
}

std::string header() {
  utsname u{};
  uname(&u);
  long page = sysconf(_SC_PAGESIZE) / 1024;
  return std::string("@@@ kernel ") + u.release + " " + u.machine + " page " +
         std::to_string(page) + " kB memory " +
         std::to_string(meminfo("MemTotal") / 1024) + " kB";
}

// Process 1's setup: the file systems and links the cases use, as the
// shell init makes them.
void set_up_guest() {
  mount("proc", "/proc", "proc", 0, nullptr);
  mount("sys", "/sys", "sysfs", 0, nullptr);
  mount("dev", "/dev", "devtmpfs", 0, nullptr);
  // Sparse files read as zeros from tmpfs cost no memory.
  mount("tmp", "/tmp", "tmpfs", 0, "size=90%");
  // The kernel's own messages would cut into the report: they wait in its
  // log, shown at the end.
  std::ofstream("/proc/sys/kernel/printk") << "1\n";
  symlink("/proc/self/fd", "/dev/fd");
  symlink("/proc/self/fd/0", "/dev/stdin");
  symlink("/proc/self/fd/1", "/dev/stdout");
  symlink("/proc/self/fd/2", "/dev/stderr");
  setenv("PATH", "/usr/bin:/usr/sbin", 1);
  setenv("HOME", "/root", 1);
  setenv("LANG", "C", 1);
  mkdir("/root", 0755);
}

void kernel_log() {
  say("@@@ kernel log");
  int size = klogctl(10, nullptr, 0);  // SYSLOG_ACTION_SIZE_BUFFER
  if (size <= 0) return;
  std::string buf(static_cast<std::size_t>(size), '\0');
  int n = klogctl(3, buf.data(), size);  // SYSLOG_ACTION_READ_ALL
  if (n <= 0) return;
  buf.resize(static_cast<std::size_t>(n));
  std::vector<std::string> lines;
  std::istringstream in(buf);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  for (std::size_t i = lines.size() > 40 ? lines.size() - 40 : 0;
       i < lines.size(); ++i)
    say(lines[i]);
}

int usage() {
  std::fprintf(
      stderr,
      "usage: guest_runner --no-init [--unit PROGRAM] [--unit-skip TEST]... "
      "PROGRAM PLANDIR GROUP...\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  // Where the kernel maps this program's file, for random_mmap.
  if (argc == 2 && std::string(argv[1]) == "--mapping") {
    int self = open("/proc/self/exe", O_RDONLY | O_CLOEXEC);
    void* m = mmap(nullptr, 1 << 16, PROT_READ, MAP_PRIVATE, self, 0);
    auto a = reinterpret_cast<std::uintptr_t>(m);
    return write(1, &a, sizeof a) == sizeof a ? 0 : 1;
  }
  bool init = getpid() == 1;
  // Descriptors 0 to 2 open, so that none of the runner's own takes their
  // place.
  int fd = open("/dev/null", O_RDWR);
  while (fd >= 0 && fd <= 2) fd = dup(fd);
  if (fd > 2) close(fd);
  std::vector<std::string> args(argv + 1, argv + argc);
  if (init) {
    set_up_guest();
    args.clear();
    std::ifstream in(kArgsFile);
    for (std::string l; std::getline(in, l);)
      if (!l.empty()) args.push_back(l);
  }
  // SIGCHLD is taken by sigtimedwait; a closed pipe is the run's, not ours.
  sigset_t chld;
  sigemptyset(&chld);
  sigaddset(&chld, SIGCHLD);
  sigprocmask(SIG_BLOCK, &chld, nullptr);
  signal(SIGPIPE, SIG_IGN);

  std::string unit;
  std::vector<std::string> unit_skips, rest;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--no-init") continue;
    if (args[i] == "--unit" && i + 1 < args.size())
      unit = args[++i];
    else if (args[i] == "--unit-skip" && i + 1 < args.size())
      unit_skips.push_back(args[++i]);
    else
      rest.push_back(args[i]);
  }
  int rc = 0;
  if (rest.size() < 2) {
    rc = usage();
  } else {
    std::error_code ec;
    std::string program = fs::canonical(rest[0], ec).string();
    if (ec) program = rest[0];
    std::string plans = fs::absolute(rest[1]).string();
    say(header());
    for (std::size_t g = 2; g < rest.size(); ++g) {
      const std::string& group = rest[g];
      say("@@@ begin " + group);
      auto t0 = Clock::now();
      int st = group == "unit" ? (unit.empty() ? 2 : run_unit(unit, unit_skips))
                               : run_group(group, plans, program);
      say("@@@ end " + group + " " + std::to_string(st) + " " +
          std::to_string(since_ms(t0) / 1000));
    }
  }
  if (!init) return rc;
  kernel_log();
  say("@@@ done");
  sync();
  reboot(RB_POWER_OFF);
  // A machine that cannot power off reboots, which qemu's -no-reboot ends.
  reboot(RB_AUTOBOOT);
  for (;;) pause();
}
