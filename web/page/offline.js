// The served page keeps its files in the browser through its worker (service-worker.js),
// so that a return visit, and one without a network, draws without asking the server. A
// new version found on a visit answers from the next one, which the status line says.

// `worker` is the worker's script and `servedBy` the worker that answered this visit, if
// any, as the page's head found them before any update could replace it.
export function keepOffline(page, {worker, servedBy}) {
    // None for a page from disk, nor from an address other than https or this machine.
    if (!navigator.serviceWorker) {
        return;
    }
    const updated = () => {
        if (servedBy && navigator.serviceWorker.controller !== servedBy) {
            page.status.textContent = page.design.newVersion;
        }
    };
    navigator.serviceWorker.addEventListener('controllerchange', updated);
    updated();
    navigator.serviceWorker.register(worker).catch((error) => console.warn(error));
}
