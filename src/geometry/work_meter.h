// What drawing may cost.
#pragma once

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>

#include "base/address_set.h"
#include "base/ref_object.h"
#include "base/scope_guard.h"
#include "base/thread_time.h"
#include "geometry/point_array.h"
#include "geometry/shape_record.h"

namespace tvn {

// How many pixels a rectangle holds.
constexpr uint64_t CountPixels(const CRect& rect) {
  return rect.IsValid() ? (uint64_t{1} + rect.Width()) * (uint64_t{1} + rect.Height()) : 0;
}

// How often the edges of a polygon cross the rows of `box`.
inline uint64_t CountCrossings(PointSpan polygon, const CRect& box) {
  if (polygon.empty() || !box.IsValid()) return 0;
  uint64_t crossings = 0;
  int64_t from = std::clamp(polygon.back().y, box.top, box.bottom);
  for (const CPoint point : polygon) {
    const int64_t to = std::clamp(point.y, box.top, box.bottom);
    crossings += std::abs(to - std::exchange(from, to));
  }
  return crossings;
}

// How many pixels GDI steps along on a segment that it draws whole.
inline uint64_t PixelsAlong(CPoint from, CPoint to) {
  return static_cast<uint64_t>(
      std::max(std::abs(int64_t{to.x} - from.x), std::abs(int64_t{to.y} - from.y)));
}

// How many pixels a line through the points steps along inside `box`: GDI cuts each of its
// segments to the clip before it steps along it.
inline uint64_t CountLinePixels(PointSpan points, bool closed, const CRect& box) {
  if (points.size() < 2 || !box.IsValid()) return 0;
  // Most lines lie inside the box, and each segment is then stepped along whole.
  uint64_t whole = 0;
  bool inside = true;
  CPoint last = closed ? points.back() : points.front();
  for (const CPoint next : points.subspan(closed ? 0 : 1)) {
    inside &= box.Contains(next);
    whole += PixelsAlong(last, next);
    last = next;
  }
  if (inside && box.Contains(points.front())) return whole;
  const double left = box.left, right = box.right + 1.0, top = box.top, bottom = box.bottom + 1.0;
  double pixels = 0;
  const auto add = [&](CPoint from, CPoint to) {
    // A segment inside the box is stepped along whole, as the cuts below would find.
    if (box.Contains(from) && box.Contains(to)) {
      pixels += static_cast<double>(PixelsAlong(from, to));
      return;
    }
    const double dx = static_cast<double>(to.x) - from.x;
    const double dy = static_cast<double>(to.y) - from.y;
    // The part of the segment between the parameters `enter` and `leave` lies inside the box.
    double enter = 0, leave = 1;
    const auto cut = [&](double denominator, double numerator) {
      if (denominator == 0) return numerator >= 0;
      const double t = numerator / denominator;
      if (denominator < 0) {
        enter = std::max(enter, t);
      } else {
        leave = std::min(leave, t);
      }
      return enter <= leave;
    };
    if (cut(-dx, from.x - left) && cut(dx, right - from.x) && cut(-dy, from.y - top) &&
        cut(dy, bottom - from.y)) {
      pixels += (leave - enter) * std::max(std::abs(dx), std::abs(dy));
    }
  };
  for (size_t i = 1; i < points.size(); ++i) add(points[i - 1], points[i]);
  if (closed) add(points.back(), points.front());
  return static_cast<uint64_t>(pixels);
}

// Bounds the effort of drawing. A few stored bytes can ask for a dashed, hatched, shadowed outline
// of every tile of a tile fill, and the costs of such attributes multiply. So a drawing call gets
// an allowance, each stored body that the drawing draws earns a little more for its stored points,
// and when all is spent its attributes stop painting. The allowance is some 15 seconds of GDI's
// work, which no sound drawing needs, so the meter acts only on the work of a damaged file.
//
// What it lets through depends on the drawing and the view, never on the device context's clip or
// on the size of a surface up to that of a large screen: a drawing that is drawn whole on one
// surface is drawn whole on every smaller one and in every part of it, since each price below
// shrinks or stays with the pixels and rows that the clip leaves.
//
// The unit is a step: about what it takes to cross one row with one edge. GDI does about 10^8 steps
// a second.
class WorkMeter {
 public:
  static constexpr uint64_t kStepsPerSecond = 100'000'000;
  static constexpr uint64_t kStepsPerShape = 64;
  static constexpr uint64_t kStepsPerPoint = 2;
  static constexpr uint64_t kStepsPerDeviceCall = 16;
  // Halving a curve until it is flat, for each point that it makes.
  static constexpr uint64_t kStepsPerCurvePoint = 16;
  // GDI draws some 1.3 * 10^7 small characters a second; a larger one costs about a step more for
  // each of its rows.
  static constexpr uint64_t kStepsPerCharacter = 8;
  static constexpr uint64_t kPixelsPerStep = 128;
  // Of a hairline, which GDI steps along pixel by pixel.
  static constexpr uint64_t kLinePixelsPerStep = 1;

  // Earned once a call by each stored body that the drawing draws, however many symbols refer to
  // it, and by each point that the body stores; points made from a count, such as a star's tips or
  // those of a flattened curve, earn nothing. A body is a record of its own: with that of its
  // symbol at least 12 bytes in the RIFF and stream forms, 8 in a metafile and 3 in the older
  // format; and a stored point takes at least 4. So a drawing earns less than 700 steps for each
  // byte that its reader takes in, once expanded, and a file is allowed at most the capacity and
  // that much more; twice that much while other calls draw its bodies meanwhile (EarnForBody).
  static constexpr uint64_t kIncomePerShape = 1 << 11;
  static constexpr uint64_t kIncomePerPoint = 4 * kStepsPerPoint;
  // Of a surface of up to 1920 by 1080 pixels: about 1.5 x 10^9 steps, some 15 seconds of work.
  static constexpr uint64_t kCapacityPerRow = 1 << 20;
  static constexpr uint64_t kLeastRows = 1440;
  static constexpr uint64_t kDrawingCapacity = kCapacityPerRow * kLeastRows;
  // A walk that only measures does none of GDI's work: about a second of it.
  static constexpr uint64_t kMeasuringCapacity = uint64_t{1} << 27;

  // Without a limit.
  WorkMeter() = default;
  explicit WorkMeter(uint64_t capacity) : capacity_(capacity), remaining_(capacity) {}

  // For drawing on a device of that size in pixels, its own and not its clip's. A larger surface
  // than a screen's, such as a printer's page, is allowed more, by its rows.
  static WorkMeter ForSurface(uint64_t surface_pixels) {
    constexpr uint64_t kMostPixels = 1 << 28;
    const auto rows = static_cast<uint64_t>(std::sqrt(std::min(surface_pixels, kMostPixels)));
    return WorkMeter(kCapacityPerRow * std::max(rows, kLeastRows));
  }
  static WorkMeter ForMeasuring() { return WorkMeter(kMeasuringCapacity); }

  uint64_t capacity() const { return capacity_; }
  uint64_t remaining() const { return remaining_; }
  uint64_t spent() const { return spent_; }
  uint64_t earned() const { return earned_; }

  // For a stored body of so many points, at its first drawing from this allowance, under the object
  // lock; at its second, at the most, when other meters draw it meanwhile. A copy of the meter is
  // the same meter: what one earned for, the other has.
  void EarnForBody(const CRefObject* body, uint64_t points) {
    if (!earns_ || !body || (id_ && body->earned_by_ == id_)) return;
    // While this meter was the last to mark, its marks alone tell which bodies earned.
    if (id_ && !marks_shared_ && last_marker_.load(std::memory_order_relaxed) == id_) {
      body->earned_by_ = id_;
    } else if (!EarnsFirst(*body)) {
      return;
    }
    Earn(kIncomePerShape + points * kIncomePerPoint);
  }
  // Adds to what remains, up to the capacity; nothing once the call is out of time.
  void Earn(uint64_t steps) {
    const uint64_t before = remaining_;
    SetRemaining(remaining_ + steps);
    earned_ += remaining_ - before;
  }
  void SetRemaining(uint64_t steps) {
    if (!out_of_time_) remaining_ = std::min(capacity_, steps);
  }
  // Adds to what remains beyond the capacity, as earned: for an allowance that grows with what its
  // call takes in.
  void Grow(uint64_t steps) {
    if (out_of_time_) return;
    steps = std::min(steps, kUnlimited - std::min(remaining_, kUnlimited));
    remaining_ += steps;
    earned_ += steps;
  }

  // Pays for a piece of work before it is done, which it may be only when this answers true. When
  // what remains cannot pay for all of it, or the call has run out of time, nothing is paid and the
  // meter has run short.
  [[nodiscard]] bool Pay(uint64_t steps) {
    if (steps > remaining_ || (--payments_to_look_ == 0 && !LookAtTheClock())) {
      ran_short_ = true;
      ++refusals_;
      return false;
    }
    remaining_ -= steps;
    spent_ += steps;
    return true;
  }
  // For work that is done already: pays what remains, and counts the rest as overspent.
  void Charge(uint64_t steps) {
    const uint64_t paid = std::min(steps, remaining_);
    remaining_ -= paid;
    spent_ += paid;
    overspent_ += steps - paid;
    if (steps > paid) ran_short_ = true;
  }

  // Whether some work was refused or done beyond what remained: what was made meanwhile may be
  // incomplete, and is not to be kept.
  bool ran_short() const { return ran_short_; }
  // For work that took up what short work had made: it is as incomplete.
  void RunShort() { ran_short_ = true; }
  // The work that was done beyond what remained.
  uint64_t overspent() const { return overspent_; }
  // How often `Pay` refused: work that asked for it more often than before has been cut short.
  uint64_t refusals() const { return refusals_; }
  // Whether the call that this meter pays for ran past its time (CallClock): then nothing more is
  // paid, as when all is spent.
  bool out_of_time() const { return out_of_time_; }

  // For work that has a lesser allowance of its own, such as a measurement: a meter of at most
  // `most` steps, and never more than remains here. What it earns and spends is settled here when
  // the work ends, so that however often such work is done, it is all paid from this meter.
  // A part earns nothing: its bodies have earned, or will, in the drawing that it serves, and a
  // part of its own record of them would let a body earn again in every part.
  WorkMeter Part(uint64_t most) const {
    WorkMeter part(std::min(most, remaining_));
    part.earns_ = false;
    part.out_of_time_ = out_of_time_;
    part.payments_to_look_ = payments_to_look_;
    return part;
  }
  // Takes what a part earned and charges what it spent; runs short when it did, and stops when it
  // ran out of time.
  void Settle(const WorkMeter& part) {
    // A part never earns more than it spent, since it cannot hold more than it started with.
    remaining_ += part.earned_;
    earned_ += part.earned_;
    Charge(part.spent_ + part.overspent_);
    if (part.ran_short_) ran_short_ = true;
    if (part.out_of_time_) StopForTime();
  }

  // Whether no more than the allowance was set: a meter without a limit.
  bool limited() const { return capacity_ < kUnlimited; }

  // The clock is read at every so many payments, which is cheap; the thread's time, which is not,
  // only when the clock says that the call may have run out of it.
  static constexpr uint32_t kPaymentsPerLook = 64;

 private:
  static constexpr uint64_t kUnlimited = uint64_t{1} << 62;

  // Whether the body has not earned from this meter before, and marks it as having earned.
  bool EarnsFirst(const CRefObject& body);

  // Whether the call under way on this thread still has time; stops the meter when not.
  bool LookAtTheClock();
  void StopForTime() {
    out_of_time_ = true;
    ran_short_ = true;
    remaining_ = 0;
    // Every payment looks again, and is refused.
    payments_to_look_ = 1;
  }

  uint64_t capacity_ = kUnlimited;
  uint64_t remaining_ = kUnlimited;
  uint64_t spent_ = 0;
  uint64_t earned_ = 0;
  uint64_t overspent_ = 0;
  uint64_t refusals_ = 0;
  bool ran_short_ = false;
  bool earns_ = true;
  bool out_of_time_ = false;
  uint32_t payments_to_look_ = kPaymentsPerLook;
  // A body that has earned is marked with the meter's number, which a meter takes when it first
  // earns. The marks are enough while no other meter marks bodies meanwhile, as when calls run side
  // by side; from then on the bodies that earn are also kept in a set. The number of the meter that
  // marked last tells which, and is kept under the object lock.
  static inline std::atomic<uint32_t> last_marker_{0};
  uint32_t id_ = 0;
  bool marked_ = false;
  bool marks_shared_ = false;
  AddressSet earned_from_;
};

// The time that a call of the host's may run on this thread, which bounds the work of every meter
// that pays for it, its parts and its measurements among them. The prices are calibrated on one
// GDI, and a host's may be slower at some work, or a file may ask for work that they miss: a call
// that has run for several times what its allowance stands for does no more work, as when the
// allowance is spent. A sound drawing needs a small part of its allowance, so it never comes near.
class [[nodiscard]] CallClock : Pinned {
 public:
  // How long a call may run: `times` the time that GDI takes for its allowance, at the rate of
  // the steps, and `grace_ticks` more (base/thread_time.h).
  struct Bound {
    uint64_t times = 0;
    uint64_t grace_ticks = 0;
  };
  // Told the call's figures once, when it runs out of time.
  using OnOutOfTime = void (*)(const WorkMeter& meter, uint64_t ran_ticks, uint64_t bound_ticks);

  // For the call whose meter is `meter`, which may be given its allowance only later; `precise`
  // takes the thread's time at once, which costs some microseconds or, on a busy machine, more,
  // and otherwise only once the call has lasted a quarter of a second, reckoning back by the clock.
  CallClock(const WorkMeter& meter, Bound bound, bool precise, OnOutOfTime on_out_of_time);
  ~CallClock();

  // The call under way on this thread, the innermost; null outside one.
  static CallClock* Innermost();

  // Whether the call has run past its bound. Cheap, unless the clock says that it may have.
  bool OutOfTime();
  // How long the thread has run since the call began.
  uint64_t RanTicks();

 private:
  uint64_t BoundTicks();

  const WorkMeter& meter_;
  Bound bound_;
  OnOutOfTime on_out_of_time_;
  CallClock* outer_;
  uint64_t began_ms_;
  uint64_t start_ticks_ = 0;
  bool started_ = false;
  // The largest allowance, with what it earned, that the call's meter has held: a measurement may
  // stand in its place meanwhile with a part of it.
  uint64_t allowance_ = 0;
  // Before this, by the clock, the thread cannot have run past the bound.
  uint64_t next_look_ms_ = 0;
  bool out_of_time_ = false;
};

// For the length of a piece of work that draws on `meter`, which may be a device's or a context's:
// `meter` is a part of what `payer` has left, of at most `most` steps, or without a payer a meter
// of `most` steps; at the end the payer settles it, and `meter` is put back. The payer may be
// `meter` itself.
class [[nodiscard]] ScopedWorkPart : Pinned {
 public:
  ScopedWorkPart(WorkMeter& meter, WorkMeter* payer, uint64_t most)
      : meter_(meter), saved_(meter), payer_(payer == &meter ? &saved_ : payer) {
    meter = payer_ ? payer_->Part(most) : WorkMeter(most);
  }
  ~ScopedWorkPart() {
    if (payer_) payer_->Settle(meter_);
    meter_ = saved_;
  }

  // Whether the work was refused some of what it asked for since the part began.
  bool ran_short() const { return meter_.ran_short(); }

 private:
  WorkMeter& meter_;
  WorkMeter saved_;
  WorkMeter* payer_;
};

// Flattening makes its points from a few of the curve's, up to tens of thousands from one segment
// far out of sight, so it is paid for before it is done. Polylines are flat already.
inline uint64_t StepsOfFlattening(std::span<const CShapeRecord> shapes) {
  uint64_t points = 0;
  for (const CShapeRecord& shape : shapes) {
    if (shape.kind != ShapeKind::Polyline) points += shape.EstimateFlattenedPoints();
  }
  return points * WorkMeter::kStepsPerCurvePoint;
}

// For those whose meter is optional: whether the work may be done.
inline bool Pay(WorkMeter* meter, uint64_t steps) { return !meter || meter->Pay(steps); }

}  // namespace tvn
