// The graph's node classes registered with cereal, once in the program, for each of cereal's
// archives that the suite uses (their headers come first, as cereal requires).
#include "peers/cereal_formats.hpp"

CEREAL_REGISTER_TYPE(lumox_bench::point_node)
CEREAL_REGISTER_TYPE(lumox_bench::label_node)
CEREAL_REGISTER_TYPE(lumox_bench::edge_node)
