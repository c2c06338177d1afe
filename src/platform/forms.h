#pragma once

// Lets the window events that are waiting run once, then returns.
void DoEvents();
