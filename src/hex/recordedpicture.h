#pragma once
// The recorded picture: a surface that keeps every operation in the order it
// was made, to be replayed onto another surface or written as a metafile.

#include "operationsurface.h"

#include <vector>

namespace tavolin {

class RecordedPicture : public OperationSurface {
public:
  // Text is measured by the measurer, which stands for the reference device.
  explicit RecordedPicture(const TextMeasurer &measurer)
      : OperationSurface(measurer) {}

  const std::vector<DrawOp> &Operations() const { return ops_; }
  // Plays every operation, in order, onto the target.
  void ReplayOnto(Surface &target) const;

protected:
  void Take(DrawOp &&operation) override { ops_.push_back(std::move(operation)); }

private:
  std::vector<DrawOp> ops_;
};

} // namespace tavolin
