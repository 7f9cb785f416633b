#pragma once
// How a host process tunes the C library's heap for the way a review session uses memory:
// large structures built in one go (a model, a panel's section) and dropped as a whole.
// Both settings change only speed and resident size, never what a program computes, and
// do nothing where the C library or the kernel offers no such setting.
#include <cstddef>
#include <cstdint>

// QelSysKeepFreedHeap: how a host process keeps the memory its panels free. By default
// the C library hands freed memory at the top of its heap back to the system at once; a
// panel that releases a section of tens of thousands of widgets and builds the next one
// then has every page of it faulted in again, which on a virtual machine costs more than
// the build itself and grows faster than the section. A host calls this once at start:
// up to `bytes` of freed memory then stay with the process for the next build.
// False where the C library offers no such setting (the call then changes nothing).
bool QelSysKeepFreedHeap(size_t bytes = size_t{512} << 20);

// QelSysHeapGrowth: held while one large structure of many small objects is built (a model
// of thousands of annotations). The heap then grows in large steps, and each step is
// offered to the kernel for transparent huge pages before it is used. Faulting such a
// build's memory in 4 KiB pages costs a virtual machine more than the build's own work,
// and every walk of the result then misses the TLB. Call Grown() as the build goes (it is
// a compare when the heap has not grown): pages touched before their step was offered stay
// small. A build whose size is known only later (a file's) starts with Expect(). Builds of
// less than a few megabytes are left alone. Only the main heap is
// concerned, so a build on another thread, or under a sanitizer's allocator, gains nothing
// and loses nothing.
class QelSysHeapGrowth {
 public:
  QelSysHeapGrowth() = default;
  explicit QelSysHeapGrowth(size_t expectedBytes) { Expect(expectedBytes); }
  ~QelSysHeapGrowth();
  QelSysHeapGrowth(const QelSysHeapGrowth&) = delete;
  QelSysHeapGrowth& operator=(const QelSysHeapGrowth&) = delete;

  void Expect(size_t expectedBytes);  // once: a later call changes nothing
  void Grown();
  // A block of the build too large for the heap (the C library maps such blocks apart),
  // offered alike while it is still untouched.
  void Block(const void* data, size_t bytes);

 private:
  bool active_ = false;
  uintptr_t seenEnd_ = 0;  // the heap's end when last looked at
};
