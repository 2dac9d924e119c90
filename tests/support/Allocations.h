// Counts the heap allocations made through operator new in the test program, so that a test
// can say that a step of a settled scene allocates nothing.
#pragma once

#include <cstddef>

namespace testsupport {

// Allocations made so far.
size_t AllocationCount();

// The allocations made while it lives.
class AllocationWatch {
 public:
  AllocationWatch() : start_(AllocationCount()) {}
  size_t Count() const { return AllocationCount() - start_; }

 private:
  size_t start_;
};

}  // namespace testsupport
