// Where a text's ink goes to keep inside its room and its marks inside
// theirs: the least move, whole pixels when they will do, smaller only when
// no move is enough.
#include "charts/InkFit.h"

#include <gtest/gtest.h>

namespace {

constexpr double kFar = InkFit::kFar;
const QRectF kAnywhere(QPointF(-kFar, -kFar), QPointF(kFar, kFar));

bool inside(const QRectF &box, const QRectF &room)
{
    constexpr double e = 1e-6;
    return box.left() >= room.left() - e && box.right() <= room.right() + e && box.top() >= room.top() - e
        && box.bottom() <= room.bottom() + e;
}

} // namespace

TEST(InkFit, MovesAsLittleAsItCanAndShrinksOnlyWhenItMust)
{
    const struct {
        const char *what;
        QRectF ink, marks, room, markRoom;
        QPointF shift; // expected when not scaled
        bool scaled;
    } cases[] = {
        {"inside already", {10, 10, 8, 12}, {}, {0, 0, 40, 40}, kAnywhere, {0, 0}, false},
        {"down by whole pixels, a little more than needed", {10, -2.3, 8, 12}, {}, {0, 0, 40, 40}, kAnywhere, {0, 3},
         false},
        {"exactly as far as the room allows", {10, -2.3, 8, 12}, {}, {0, 0, 40, 12}, kAnywhere, {0, 2.3}, false},
        {"left, off a line on the right", {30, 10, 9.6, 12}, {}, {0, 0, 38, 40}, kAnywhere, {-2, 0}, false},
        {"the marks into their cell, the rest allowed out", {10, 10, 8, 20}, {10, 27, 8, 3}, {0, 0, 40, 40},
         {0, 5, 40, 20}, {0, -5}, false},
        {"too tall for the room", {10, 0, 8, 30}, {}, {0, 5, 40, 20}, kAnywhere, {}, true},
        {"marks that cannot all be in their cell", {10, 0, 8, 20}, {10, 0, 8, 20}, kAnywhere, {0, 0, 40, 10}, {},
         true},
        {"too wide: narrower", {0, 10, 30, 10}, {}, {0, 0, 20, 40}, kAnywhere, {}, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const InkFit fit = InkFit::find(c.ink, c.marks, c.room, c.markRoom);
        const QTransform t = fit.transform();
        EXPECT_TRUE(inside(t.mapRect(c.ink), c.room)) << t.mapRect(c.ink).top() << " " << t.mapRect(c.ink).bottom();
        if (!c.marks.isNull())
            EXPECT_TRUE(inside(t.mapRect(c.marks), c.markRoom));
        EXPECT_EQ(fit.scaled(), c.scaled);
        if (!c.scaled) {
            EXPECT_NEAR(fit.shift().x(), c.shift.x(), 1e-9);
            EXPECT_NEAR(fit.shift().y(), c.shift.y(), 1e-9);
        } else {
            // No smaller than it has to be: within a step of filling the room.
            const QRectF fitted = t.mapRect(c.ink);
            const QRectF room = c.marks.isNull() ? c.room : c.markRoom;
            EXPECT_GT(std::max(fitted.width() / room.width(), fitted.height() / room.height()), 0.95);
        }
    }
}
