// Peak memory and time of loading a model file, for docs/model-memory.md: it loads once
// and reports the peak resident set, and the CPU time beside the wall time (the machines
// are shared, so wall time says little). `dom` and `sax` read the same file with the
// JSON library alone, as the yardsticks of a load.
//   measure_model_load generate <annotations> <file>   writes a generated model
//   measure_model_load load <file>                     loads it and prints the figures
//   measure_model_load dom <file>                      parses it into one JSON tree
//   measure_model_load sax <file>                      parses it, keeping nothing
//   measure_model_load write <file>                    loads it, then times writing it out
//                                                      on one line (as the STEP import hands it on)
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <algorithm>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "QelModelGenerator.h"
#include "QelModelJsonWriter.h"
#include "QelModelLoader.h"
#include "QelSysHeap.h"

namespace {
// Keeps nothing: what the parser alone costs.
struct Discard {
  using Json = nlohmann::json;
  bool null() { return true; }
  bool boolean(bool) { return true; }
  bool number_integer(Json::number_integer_t) { return true; }
  bool number_unsigned(Json::number_unsigned_t) { return true; }
  bool number_float(Json::number_float_t, const std::string&) { return true; }
  bool string(std::string&) { return true; }
  bool binary(Json::binary_t&) { return true; }
  bool start_object(size_t) { return true; }
  bool key(std::string&) { return true; }
  bool end_object() { return true; }
  bool start_array(size_t) { return true; }
  bool end_array() { return true; }
  bool parse_error(size_t, const std::string&, const nlohmann::detail::exception&) { return false; }
};

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

long PeakKiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// Resident now, after giving freed heap back, so that what remains is the model's.
long ResidentKiB() {
  malloc_trim(0);
  long pages = 0, resident = 0;
  if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(statm);
  }
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}
}  // namespace

int main(int argc, char** argv) {
  // As a host sets its heap up (qelhost does), so the figures are what a reviewer gets.
  QelSysKeepFreedHeap();
  const std::string action = argc > 1 ? argv[1] : "";
  if (action == "generate" && argc == 4) {
    std::ofstream out(argv[3], std::ios::binary);
    out << QelModelGenerator::MakeModelText(std::atoi(argv[2]));
    return out ? 0 : 1;
  }
  if (action == "load" && argc == 3) {
    const long before = PeakKiB();
    const double cpu = CpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    QelBaseUnknown_var root;
    std::string error;
    if (QelModelLoader::LoadFile(argv[2], root, error) != S_OK) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 1;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const double cpuSeconds = CpuSeconds() - cpu;
    const long loaded = PeakKiB();
    if (getenv("SMAPS")) { std::ifstream in("/proc/self/smaps"); std::string l; while (std::getline(in, l)) if (l.find(" rw-p ")!=std::string::npos || l.rfind("Rss",0)==0 || l.rfind("AnonHuge",0)==0 || l.rfind("VmFlags",0)==0) std::fprintf(stderr, "%s\n", l.c_str()); }
    std::printf("load %.3f s CPU (%.3f s wall), peak resident %ld KiB (at start %ld KiB), the model alone %ld KiB\n",
                cpuSeconds, seconds, loaded, before, ResidentKiB());
    return 0;
  }
  if (action == "write" && argc == 3) {
    QelBaseUnknown_var root;
    std::string error;
    if (QelModelLoader::LoadFile(argv[2], root, error) != S_OK) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 1;
    }
    const double cpu = CpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    std::ostringstream out;
    if (!QelModelJsonWriter::Write(root.get(), out, false)) return 1;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("write %.3f s CPU (%.3f s wall), %zu bytes, peak resident %ld KiB\n", CpuSeconds() - cpu, seconds,
                out.str().size(), PeakKiB());
    return 0;
  }
  if ((action == "dom" || action == "sax") && argc == 3) {
    const double cpu = CpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    std::ifstream in(argv[2], std::ios::binary | std::ios::ate);
    std::string bytes(static_cast<size_t>(std::max<std::streamoff>(in.tellg(), 0)), '\0');
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bool parsed = true;
    if (action == "dom") {
      const nlohmann::json doc = nlohmann::json::parse(bytes, nullptr, false);
      parsed = !doc.is_discarded();
    } else {
      Discard discard;
      parsed = nlohmann::json::sax_parse(bytes.data(), bytes.data() + bytes.size(), &discard);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%s %.3f s CPU (%.3f s wall), peak resident %ld KiB%s\n", action.c_str(), CpuSeconds() - cpu, seconds,
                PeakKiB(), parsed ? "" : ", not JSON");
    return parsed ? 0 : 1;
  }
  std::fprintf(stderr, "usage: measure_model_load generate <annotations> <file> | load|dom|sax|write <file>\n");
  return 2;
}
