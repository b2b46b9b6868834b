#ifndef ARDVANE_CORE_HANDLER_STRAND_H_
#define ARDVANE_CORE_HANDLER_STRAND_H_

#include <cstddef>
#include <functional>
#include <memory>

namespace ardvane {

// A handler on a stack of its own, which it can leave in the middle (to wait) and be taken
// up again where it left off. Runs on the event thread like every handler; only one strand
// runs at a time. Built on the C library's user contexts (makecontext, swapcontext), each
// switch announced to AddressSanitizer in a sanitizer build.
class HandlerStrand {
 public:
  // Where strands get their stacks: one spare stack is kept, so a handler that never waits
  // costs no mapping of memory.
  class Stacks {
   public:
    Stacks() = default;
    ~Stacks();
    Stacks(const Stacks&) = delete;
    Stacks& operator=(const Stacks&) = delete;

    // A stack of kStackBytes below a guard page; nullptr when no memory is left.
    void* Take();
    void Give(void* stack);

   private:
    void* spare_ = nullptr;
  };

  // Room for a handler that shows a modal message box (the window's event loop then runs on
  // the strand's stack). Pages are mapped only when touched.
  static constexpr std::size_t kStackBytes = 1024 * 1024;

  HandlerStrand(Stacks& stacks, std::function<void()> body);
  // A strand destroyed while it waits unwinds its stack: the handler's locals are destroyed,
  // the rest of it does not run.
  ~HandlerStrand();
  HandlerStrand(const HandlerStrand&) = delete;
  HandlerStrand& operator=(const HandlerStrand&) = delete;

  // Runs the body from where it stands until it ends or leaves.
  void Resume();
  // From inside the body: goes back to whoever resumed the strand; returns once it is resumed
  // again.
  void Leave();
  bool Ended() const { return ended_; }

  // Inside a catch-all handler: lets the unwinding of a destroyed strand go on.
  static void RethrowIfUnwinding();

 private:
  struct Context;
  // Where a strand starts: its body, then back to the last resumer for good.
  static void Enter(unsigned high, unsigned low);
  void Run();

  Stacks& stacks_;
  std::unique_ptr<Context> context_;
  std::function<void()> body_;
  bool started_ = false;
  bool ended_ = false;
  bool unwinding_ = false;
};

}  // namespace ardvane

#endif  // ARDVANE_CORE_HANDLER_STRAND_H_
