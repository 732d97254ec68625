// Placeholder until the lookup dialogs land.
namespace nuvra::frame {
}
