// Writes a small sample drawing (a few rooms with symbols, stairs, a beam, stations and texts),
// for screenshots and for trying the program out.

#include <iostream>

#include "PlanGenerator.h"
#include "platform/core/FileIO.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: make_sample_drawing <file.kov>\n";
    return 2;
  }
  CKOVDoc doc;
  GenerateDrawing(doc, 6);
  doc.m_stations.DeleteAllElements();
  doc.m_texts.DeleteAllElements();
  doc.m_stations.Add(std::make_unique<CStation>(CPrecisionPoint(-3, -3, 0), "ST1", 1.5));
  doc.m_texts.Add(std::make_unique<CTextMessage>(0.0, -3.5, "Ground floor", 0.3));
  try {
    WriteFileAtomically(argv[1], doc.StoreToBytes());
  } catch (const std::exception& e) {
    std::cerr << e.what() << "\n";
    return 1;
  }
  return 0;
}
