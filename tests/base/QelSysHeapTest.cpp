/*
 * Checks that QelSysHeapGrowth offers the memory a large build allocates to transparent huge
 * pages, and leaves a build below its size alone. The test reads the kernel's view directly: the
 * huge-page mode, and the VmFlags of the smaps mapping that holds a given address. Each phase
 * allocates 200-byte blocks and calls Grown() after each one, until sbrk(0) shows that the main
 * heap moved. Block() is then checked on a block the C library maps apart from the heap.
 */
#include "QelSysHeap.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {
// The kernel's flags of the mapping that holds `address` ("hg": offered huge pages).
std::string FlagsOfMappingAt(const void* address) {
  const auto at = reinterpret_cast<uintptr_t>(address);
  std::ifstream smaps("/proc/self/smaps");
  bool inside = false;
  for (std::string line; std::getline(smaps, line);) {
    uintptr_t from = 0, to = 0;
    char dash = 0;
    std::istringstream range(line);
    // A mapping's header line starts with "from-to" in hex and sets `inside` for the lines after
    // it. The dash check matters: an attribute line such as "AnonHugePages:" parses 0xA from its
    // first letter, but then reads 'n' rather than '-', so it leaves `inside` as it was.
    if (range >> std::hex >> from >> dash >> to && dash == '-') inside = from <= at && at < to;
    if (inside && line.rfind("VmFlags:", 0) == 0) return line;
  }
  return {};
}

bool KernelOffersHugePagesOnRequest() {
  // The active mode is the bracketed word, so "[never]" makes the test skip.
  std::ifstream mode("/sys/kernel/mm/transparent_hugepage/enabled");
  std::string text;
  std::getline(mode, text);
  return text.find("[madvise]") != std::string::npos || text.find("[always]") != std::string::npos;
}

TEST(QelSysHeapGrowth, OffersWhatALargeBuildAllocatesToHugePagesAndLeavesSmallBuildsAlone) {
  if (!KernelOffersHugePagesOnRequest()) GTEST_SKIP() << "no transparent huge pages here";
  std::vector<std::unique_ptr<char[]>> small;
  {
    // The threshold is 1 << 20, that is 1 MiB, which this small build never makes worth it.
    QelSysHeapGrowth none(1 << 20);  // too small to be worth it
    const void* before = sbrk(0);
    // The cap of 100000 blocks ends the loop for an allocator that never grows the heap with brk.
    while (sbrk(0) == before && small.size() < 100000) {
      small.push_back(std::make_unique<char[]>(200));
      none.Grown();
    }
    if (sbrk(0) == before) GTEST_SKIP() << "this allocator does not grow the main heap";
    EXPECT_EQ(FlagsOfMappingAt(small.back().get()).find(" hg"), std::string::npos);
  }

  std::vector<std::unique_ptr<char[]>> objects;
  // The threshold is 48 << 20, that is 50331648 bytes.
  QelSysHeapGrowth growth(size_t{48} << 20);
  const void* before = sbrk(0);
  while (sbrk(0) == before) {
    objects.push_back(std::make_unique<char[]>(200));
    growth.Grown();
  }
  for (int i = 0; i < 20000; ++i) {
    objects.push_back(std::make_unique<char[]>(200));
    growth.Grown();
  }
  // The step the heap grew by holds the rest of the build.
  EXPECT_NE(FlagsOfMappingAt(objects.back().get()).find(" hg"), std::string::npos)
      << FlagsOfMappingAt(objects.back().get());

  // A block the C library maps apart from the heap.
  std::unique_ptr<char[]> large(new char[size_t{40} << 20]);
  growth.Block(large.get(), size_t{40} << 20);
  // The probe address is 20 MiB into the 40 MiB block, well inside its mapping.
  EXPECT_NE(FlagsOfMappingAt(large.get() + (size_t{20} << 20)).find(" hg"), std::string::npos);
}
}  // namespace
