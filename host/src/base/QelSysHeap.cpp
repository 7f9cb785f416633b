#include "QelSysHeap.h"

#include <algorithm>
#include <atomic>
#include <climits>

#if defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

bool QelSysKeepFreedHeap(size_t bytes) {
#if defined(__GLIBC__)
  // A fixed trim threshold also freezes the threshold above which blocks are mapped apart
  // (glibc raises it on its own otherwise): it is set to that adjustment's ceiling, so a
  // picture's buffers of a few megabytes come from the kept heap instead of fresh pages.
  const int keep = bytes > INT_MAX ? INT_MAX : static_cast<int>(bytes);
  return mallopt(M_TRIM_THRESHOLD, keep) == 1 && mallopt(M_MMAP_THRESHOLD, 32 << 20) == 1;
#else
  (void)bytes;
  return false;
#endif
}

namespace {
constexpr size_t kLeastBuild = size_t{8} << 20;
constexpr size_t kLargestStep = size_t{256} << 20;
constexpr int kLibraryTopPad = 128 * 1024;  // glibc's own, given back when the last build ends
std::atomic<int> growingBuilds{0};

#if defined(__GLIBC__) && defined(MADV_HUGEPAGE)
uintptr_t HeapEnd() {
  void* end = sbrk(0);
  return end == reinterpret_cast<void*>(-1) ? 0 : reinterpret_cast<uintptr_t>(end);
}

// The whole pages within [from, to). Refused where the kernel has no huge pages to offer:
// the memory is then as it was.
void OfferHugePages(uintptr_t from, uintptr_t to) {
  const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  from = (from + page - 1) & ~(page - 1);
  to &= ~(page - 1);
  if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
}
#endif
}  // namespace

void QelSysHeapGrowth::Expect(size_t expectedBytes) {
#if defined(__GLIBC__) && defined(MADV_HUGEPAGE)
  if (active_ || expectedBytes < kLeastBuild) return;
  active_ = true;
  seenEnd_ = HeapEnd();
  // The step is what the heap grows by beyond each request: one step (or a few, for the
  // largest builds) holds the whole build, so almost all of it is advised before use.
  // Like any fixed heap setting, it also stops glibc raising its mmap threshold by itself.
  if (growingBuilds.fetch_add(1) == 0) mallopt(M_TOP_PAD, static_cast<int>(std::min(expectedBytes, kLargestStep)));
#else
  (void)expectedBytes;
#endif
}

QelSysHeapGrowth::~QelSysHeapGrowth() {
#if defined(__GLIBC__) && defined(MADV_HUGEPAGE)
  if (active_ && growingBuilds.fetch_sub(1) == 1) mallopt(M_TOP_PAD, kLibraryTopPad);
#endif
}

void QelSysHeapGrowth::Grown() {
#if defined(__GLIBC__) && defined(MADV_HUGEPAGE)
  if (!active_) return;
  const uintptr_t end = HeapEnd();
  if (end == seenEnd_) return;
  if (end > seenEnd_ && seenEnd_ != 0) OfferHugePages(seenEnd_, end);
  seenEnd_ = end;
#endif
}

void QelSysHeapGrowth::Block(const void* data, size_t bytes) {
#if defined(__GLIBC__) && defined(MADV_HUGEPAGE)
  if (!active_ || !data) return;
  const uintptr_t from = reinterpret_cast<uintptr_t>(data);
  OfferHugePages(from, from + bytes);
#else
  (void)data;
  (void)bytes;
#endif
}
