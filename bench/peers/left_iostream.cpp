// The left column as a conventional C++ program would list it: iostreams,
// two std::vector columns, formatted output.
#include <cstdint>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <vector>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: left_iostream <input path> <alignment>\n";
    return 1;
  }
  std::ifstream in(argv[1]);
  if (!in) {
    std::cerr << "cannot open " << argv[1] << '\n';
    return 1;
  }
  std::cout << "Opening '" << argv[1] << "'...\n";
  std::vector<std::uint64_t> left, right;
  std::uint64_t a, b;
  while (in >> a >> b) {
    left.push_back(a);
    right.push_back(b);
  }
  std::cout << std::hex << std::uppercase << std::setfill('0');
  for (std::uint64_t v : left) std::cout << "0x" << std::setw(16) << v << '\n';
  return 0;
}
