/*
 * Runs the window tests on the offscreen platform unless QT_QPA_PLATFORM is set, after creating
 * the application and registering font substitutes.
 */
#include "controls/fonts.h"
#include "shell/application_object.h"

#include <gtest/gtest.h>

int main(int argc, char **argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  TApplication application(argv[0]);
  RegisterFontSubstitutes();
  return RUN_ALL_TESTS();
}
