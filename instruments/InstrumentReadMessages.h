#pragma once
// Messages that more than one total-station dialect shows when a reading goes wrong.

inline constexpr char kErrorReadingFromInstrumentMessage[] = "Error Reading From Instrument";
