#pragma once
// --autoplay-pet N: the pet mode played as a player plays it. From the
// gameplay screen the pet button is tapped (the introduction's feed button
// the first time), the solver pours each pet level through taps, and every
// window on the way is answered: the coin multiplier, the pet win window,
// the sleep window. When the dog sleeps the virtual device clock is moved
// on past its wake-up, the sleep the player would wait out. A line a level.

namespace Tovalen::App {

class Runner;

// Exit code 0 only when every pet level was won.
int RunAutoplayPet(Runner& runner);

}  // namespace Tovalen::App
