#pragma once

// Whether the X server that DISPLAY names answers, asked of it directly: Qt says it could not
// connect to the display whatever stopped it, a missing descriptor or library included.
enum class XDisplayAnswer { Answers, DoesNotAnswer, Unknown };
XDisplayAnswer AskXDisplay();
