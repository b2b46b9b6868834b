// Token decryption speed. Goals: StaDecrypt at least 5 million blocks a
// second; Misty1Decrypt (key schedule included) within 1.5 times Botan's time
// for the same blocks and keys; a whole token text to a checked data block at
// least 1 million a second. Each benchmark reports items (blocks or tokens)
// per second.

#include <benchmark/benchmark.h>
#include <botan/block_cipher.h>

#include <array>
#include <cstddef>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "crypto/misty1.h"
#include "crypto/sta.h"
#include "crypto/token_text.h"

namespace ardvane::crypto {
namespace {

constexpr std::size_t kWorkSize = 1024;

template <std::size_t N>
std::vector<std::array<std::uint8_t, N>> RandomArrays(std::mt19937& random) {
  std::vector<std::array<std::uint8_t, N>> arrays(kWorkSize);
  for (auto& array : arrays) {
    for (std::uint8_t& byte : array) byte = static_cast<std::uint8_t>(random());
  }
  return arrays;
}

// The same keys and blocks for every benchmark of one algorithm.
struct Work {
  std::vector<StaKey> sta_keys;
  std::vector<Misty1Key> misty1_keys;
  std::vector<CipherBlock> blocks;
};

const Work& SharedWork() {
  static const Work work = [] {
    std::mt19937 random(7);
    return Work{RandomArrays<8>(random), RandomArrays<16>(random), RandomArrays<8>(random)};
  }();
  return work;
}

// Runs `step(i)` for i cycling through the work items, one item an iteration.
template <typename Step>
void CycleThroughWork(benchmark::State& state, Step step) {
  std::size_t i = 0;
  for (auto _ : state) {
    step(i);
    i = (i + 1) % kWorkSize;
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_StaDecrypt(benchmark::State& state) {
  const Work& work = SharedWork();
  CycleThroughWork(state, [&](std::size_t i) {
    benchmark::DoNotOptimize(StaDecrypt(work.sta_keys[i], work.blocks[i]));
  });
}
BENCHMARK(BM_StaDecrypt);

void BM_Misty1Decrypt(benchmark::State& state) {
  const Work& work = SharedWork();
  CycleThroughWork(state, [&](std::size_t i) {
    benchmark::DoNotOptimize(Misty1Decrypt(work.blocks[i], work.misty1_keys[i]));
  });
}
BENCHMARK(BM_Misty1Decrypt);

// Botan doing the same work: a new key for every block, then one decryption.
void BM_BotanMisty1Decrypt(benchmark::State& state) {
  const Work& work = SharedWork();
  const std::unique_ptr<Botan::BlockCipher> cipher = Botan::BlockCipher::create_or_throw("MISTY1");
  DataBlock plain{};
  CycleThroughWork(state, [&](std::size_t i) {
    cipher->set_key(work.misty1_keys[i].data(), work.misty1_keys[i].size());
    cipher->decrypt(work.blocks[i].data(), plain.data());
    benchmark::DoNotOptimize(plain);
  });
}
BENCHMARK(BM_BotanMisty1Decrypt);

// A token text to a decrypted, CRC-checked data block; argument 0 STA, 1 MISTY1.
void BM_DecodeTokenText(benchmark::State& state) {
  std::mt19937 random(11);
  DecoderKey key;
  key.algorithm = state.range(0) == 0 ? EncryptionAlgorithm::kSta : EncryptionAlgorithm::kMisty1;
  for (std::uint8_t& byte : key.bytes) byte = static_cast<std::uint8_t>(random());
  std::vector<std::string> texts;
  for (const DataFields& fields : RandomArrays<6>(random)) {
    texts.push_back(EncodeTokenText(kTransferClass, fields, key));
  }
  CycleThroughWork(
      state, [&](std::size_t i) { benchmark::DoNotOptimize(DecodeTokenText(texts[i], key)); });
}
BENCHMARK(BM_DecodeTokenText)->Arg(0)->Arg(1);

}  // namespace
}  // namespace ardvane::crypto
