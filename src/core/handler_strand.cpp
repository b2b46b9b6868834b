/*
 * Runs each handler body on a stack of its own through user-context switches: Resume swaps in from
 * the caller, Leave swaps back, and Run, entered through Enter on the first Resume, marks the
 * strand ended and jumps to its last resumer. A strand destroyed while it waits is resumed once
 * more so that Leave throws Unwind, and the handler's locals are destroyed up to Run's catch.
 */
#include "core/handler_strand.h"

#include <sys/mman.h>
#include <ucontext.h>
#include <unistd.h>

#include <cstdint>
#include <new>
#include <utility>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#define ARDVANE_ASAN 1
#endif

namespace ardvane {

namespace {

// What a strand destroyed while it waits throws out of its Leave: it unwinds the handler's
// stack up to the strand's start, where it is caught.
struct Unwind {};

std::size_t PageBytes() { return static_cast<std::size_t>(::sysconf(_SC_PAGESIZE)); }

}  // namespace

// The two sides of a switch, and what the sanitizer is told of each stack.
struct HandlerStrand::Context {
  ucontext_t strand{};
  ucontext_t resumer{};
  void* stack = nullptr;
#if ARDVANE_ASAN
  void* fake_stack = nullptr;
  const void* resumer_bottom = nullptr;
  std::size_t resumer_size = 0;
#endif
};

HandlerStrand::Stacks::~Stacks() {
  // Take returned the mapping's start plus one guard page, so unmapping starts one page lower and
  // covers both.
  if (spare_ != nullptr)
    ::munmap(static_cast<char*>(spare_) - PageBytes(), kStackBytes + PageBytes());
}

void* HandlerStrand::Stacks::Take() {
  if (spare_ != nullptr) return std::exchange(spare_, nullptr);
  const std::size_t guard = PageBytes();
  // With 4096-byte pages this maps 1052672 bytes, and the stack starts 4096 bytes in.
  void* mapping = ::mmap(nullptr, kStackBytes + guard, PROT_READ | PROT_WRITE,
                         MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (mapping == MAP_FAILED) return nullptr;
  // An overflow hits the guard page below the stack and stops the program at once.
  ::mprotect(mapping, guard, PROT_NONE);
  return static_cast<char*>(mapping) + guard;
}

void HandlerStrand::Stacks::Give(void* stack) {
  // Only one stack is kept for reuse; a further one is unmapped with its guard page.
  if (spare_ == nullptr) {
    spare_ = stack;
  } else {
    ::munmap(static_cast<char*>(stack) - PageBytes(), kStackBytes + PageBytes());
  }
}

HandlerStrand::HandlerStrand(Stacks& stacks, std::function<void()> body)
    : stacks_(stacks), context_(std::make_unique<Context>()), body_(std::move(body)) {
  context_->stack = stacks_.Take();
  if (context_->stack == nullptr) throw std::bad_alloc();
}

HandlerStrand::~HandlerStrand() {
  if (started_ && !ended_) {
    // With unwinding_ set, the pending Leave throws Unwind; Run catches it and switches back, so
    // the stack is unused when given back.
    unwinding_ = true;
    Resume();
  }
  stacks_.Give(context_->stack);
}

void HandlerStrand::Resume() {
  if (ended_) return;
  Context& context = *context_;
  if (!started_) {
    started_ = true;
    ::getcontext(&context.strand);
    context.strand.uc_stack.ss_sp = context.stack;
    context.strand.uc_stack.ss_size = kStackBytes;
    // No link is needed: Run never returns, it ends with setcontext to the resumer.
    context.strand.uc_link = nullptr;
    // makecontext passes int-sized arguments, so the pointer goes as two halves:
    // 0x00007f0012345678 becomes 0x00007f00 and 0x12345678.
    const auto self = reinterpret_cast<std::uintptr_t>(this);
    ::makecontext(&context.strand, reinterpret_cast<void (*)()>(&HandlerStrand::Enter), 2,
                  static_cast<unsigned>(self >> 32), static_cast<unsigned>(self));
  }
#if ARDVANE_ASAN
  void* fake_stack = nullptr;
  __sanitizer_start_switch_fiber(&fake_stack, context.stack, kStackBytes);
#endif
  ::swapcontext(&context.resumer, &context.strand);
#if ARDVANE_ASAN
  __sanitizer_finish_switch_fiber(fake_stack, nullptr, nullptr);
#endif
}

void HandlerStrand::Leave() {
  Context& context = *context_;
#if ARDVANE_ASAN
  __sanitizer_start_switch_fiber(&context.fake_stack, context.resumer_bottom, context.resumer_size);
#endif
  ::swapcontext(&context.strand, &context.resumer);
#if ARDVANE_ASAN
  __sanitizer_finish_switch_fiber(context.fake_stack, &context.resumer_bottom,
                                  &context.resumer_size);
#endif
  if (unwinding_) throw Unwind{};
}

void HandlerStrand::RethrowIfUnwinding() {
  try {
    // Rethrows the exception in flight: Unwind goes on, anything else is swallowed for the caller
    // to report.
    throw;
  } catch (const Unwind&) {
    throw;
  } catch (...) {
  }
}

void HandlerStrand::Enter(unsigned high, unsigned low) {
  auto* strand = reinterpret_cast<HandlerStrand*>((std::uintptr_t{high} << 32) | low);
  strand->Run();
}

void HandlerStrand::Run() {
  Context& context = *context_;
#if ARDVANE_ASAN
  __sanitizer_finish_switch_fiber(nullptr, &context.resumer_bottom, &context.resumer_size);
#endif
  try {
    body_();
  } catch (const Unwind&) {
  }
  // Set before switching back, so Ended() is already true when Resume returns to its caller.
  ended_ = true;
#if ARDVANE_ASAN
  // The strand's stack is done with: no fake stack to keep.
  __sanitizer_start_switch_fiber(nullptr, context.resumer_bottom, context.resumer_size);
#endif
  ::setcontext(&context.resumer);
}

}  // namespace ardvane
