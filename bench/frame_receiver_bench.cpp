// Frame recognition of one large read of many small frames: the time per byte must stay the
// same whatever the read's length.
#include <benchmark/benchmark.h>

#include <string>

#include "comms/frame_receiver.h"

namespace {

void BM_ReceiveBreaksInOneRead(benchmark::State& state) {
  const auto frames = static_cast<std::size_t>(state.range(0));
  std::string bytes;
  for (std::size_t i = 0; i < frames; ++i) bytes += "\001B";
  for (auto _ : state) {
    ardvane::FrameReceiver receiver;
    benchmark::DoNotOptimize(receiver.Receive(bytes, 0));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ReceiveBreaksInOneRead)->RangeMultiplier(8)->Range(64, 512 * 1024);

}  // namespace
