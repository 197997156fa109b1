#pragma once

#include <functional>
#include <typeindex>
#include <unordered_map>

class QWidget;

namespace fern {

// From a dialog model's type to the Qt view that shows it: what the desktop's
// dialog host looks up. Each view is registered once, in dialog_views.cpp.
class DialogViews {
public:
    // The program's own dialogs.
    DialogViews();

    // The view: a QDialog constructed from the model (and a parent).
    template<typename View, typename Model> void Register() {
        m_views[std::type_index(typeid(Model))] = [](void *model, QWidget *parent) {
            View view(*static_cast<Model *>(model), parent);
            return view.exec();
        };
    }
    // Shows the model's view modally; the dialog's exec() result. An unregistered
    // type raises std::logic_error.
    int Run(std::type_index type, void *model, QWidget *parent) const;

private:
    std::unordered_map<std::type_index, std::function<int(void *, QWidget *)>> m_views;
};

} // namespace fern
