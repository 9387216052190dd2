#include <iostream>

#include "host/cli.hpp"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  return orvane::host::runHost(argc, argv, std::cout, std::cerr);
}
