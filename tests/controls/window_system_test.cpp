/*
 * Checks which Qt platform names count as Wayland, where the bare name and its dash-suffixed
 * variants do and near-misses and the empty name do not, and that the offscreen test platform does
 * not.
 */
#include "controls/window_system.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

namespace {
TEST(WindowSystem, EveryOneOfQtsWaylandPluginsAndNoOtherIsWayland) {
  const struct {
    const char16_t *platform;
    bool wayland;
  } cases[] = {
      {u"wayland", true},
      {u"wayland-egl", true},
      {u"wayland-brcm", true},
      {u"wayland-xcomposite-egl", true},
      {u"xcb", false},
      {u"offscreen", false},
      {u"eglfs", false},
      {u"waylandish", false},
      {u"", false},
  };
  for (const auto &c : cases) {
    // The platform name is streamed so that a failure shows which case broke, since the compared
    // values are only booleans.
    EXPECT_EQ(IsWaylandPlatform(QStringView(c.platform)), c.wayland)
        << QString::fromUtf16(c.platform).toStdString();
  }
}

TEST(WindowSystem, TheApplicationsOwnPlatformIsAskedTheSameWay) {
  // The tests run on the offscreen platform.
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("offscreen"));
  EXPECT_FALSE(OnWayland());
}
} // namespace
