#ifndef ARDVANE_CORE_HANDLER_STRAND_H_
#define ARDVANE_CORE_HANDLER_STRAND_H_

#include <functional>
#include <memory>

namespace ardvane {

// A handler on a stack of its own, which it can leave in the middle (to wait) and be taken
// up again where it left off. Runs on the event thread like every handler; only one strand
// runs at a time.
class HandlerStrand {
 public:
  // Where strands get their stacks: one spare stack is kept, so a handler that never waits
  // costs no mapping of memory.
  class Stacks {
   public:
    Stacks();
    ~Stacks();
    Stacks(const Stacks&) = delete;
    Stacks& operator=(const Stacks&) = delete;

    struct Spare;
    std::unique_ptr<Spare> spare;
  };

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

  // The handler nesting depth of the strand while it is set aside.
  int depth = 0;

 private:
  struct Fibers;
  std::unique_ptr<Fibers> fibers_;
  std::function<void()> body_;
  bool ended_ = false;
};

}  // namespace ardvane

#endif  // ARDVANE_CORE_HANDLER_STRAND_H_
