#pragma once
// Pause: wait a number of seconds while window events keep running, on the
// program's one clock (monotonic, so a wait across midnight or a change of
// the system time still lasts as long as asked).
void pause(double seconds);
