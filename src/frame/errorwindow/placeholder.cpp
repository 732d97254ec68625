// Placeholder until the error window lands.
namespace nuvra::frame {
}
