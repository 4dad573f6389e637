// The facade game code is written against: the whole boundary between the game and the engine.
#pragma once
