#pragma once
// Screen readers see the self-drawn controls as what they look like: text, buttons,
// a panel, pictures, each with its name and, for buttons, a press action.

void InstallAccessibleControls();
