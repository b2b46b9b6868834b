#include "core/handler_strand.h"

#include <boost/context/fiber.hpp>
#include <boost/context/protected_fixedsize_stack.hpp>
#include <memory>
#include <optional>
#include <utility>

namespace ardvane {

namespace {

namespace context = boost::context;

// Room for a handler that shows a modal message box (the window's event loop then runs on
// the strand's stack). Pages are mapped only when touched.
constexpr std::size_t kStackBytes = 1024 * 1024;

}  // namespace

struct HandlerStrand::Stacks::Spare {
  context::protected_fixedsize_stack make{kStackBytes};
  std::optional<context::stack_context> stack;
};

HandlerStrand::Stacks::Stacks() : spare(std::make_unique<Spare>()) {}

HandlerStrand::Stacks::~Stacks() {
  if (spare->stack) spare->make.deallocate(*spare->stack);
}

namespace {

// The stack allocator a fiber copies: a handle on the meter's stacks.
class SpareStackAllocator {
 public:
  explicit SpareStackAllocator(HandlerStrand::Stacks::Spare& spare) : spare_(&spare) {}

  context::stack_context allocate() {
    if (spare_->stack) return *std::exchange(spare_->stack, std::nullopt);
    return spare_->make.allocate();
  }
  void deallocate(context::stack_context& stack) noexcept {
    if (spare_->stack) {
      spare_->make.deallocate(stack);
    } else {
      spare_->stack = stack;
    }
  }

 private:
  HandlerStrand::Stacks::Spare* spare_;
};

}  // namespace

struct HandlerStrand::Fibers {
  // The strand while it is set aside.
  context::fiber self;
  // Whoever resumed the strand, while it runs.
  context::fiber caller;
};

HandlerStrand::HandlerStrand(Stacks& stacks, std::function<void()> body)
    : fibers_(std::make_unique<Fibers>()), body_(std::move(body)) {
  fibers_->self = context::fiber(std::allocator_arg, SpareStackAllocator(*stacks.spare),
                                 [this](context::fiber&& caller) {
                                   fibers_->caller = std::move(caller);
                                   body_();
                                   ended_ = true;
                                   return std::move(fibers_->caller);
                                 });
}

HandlerStrand::~HandlerStrand() = default;

void HandlerStrand::Resume() {
  if (ended_) return;
  fibers_->self = std::move(fibers_->self).resume();
}

void HandlerStrand::Leave() { fibers_->caller = std::move(fibers_->caller).resume(); }

void HandlerStrand::RethrowIfUnwinding() {
  try {
    throw;
  } catch (const context::detail::forced_unwind&) {
    throw;
  } catch (...) {
  }
}

}  // namespace ardvane
