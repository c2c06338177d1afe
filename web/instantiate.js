// Runs first inside the core's factory: the page began compiling the module as its head
// was read (unpackcore.js, fetchcore.js), so the factory instantiates that instead of
// fetching its own.
if (typeof functionGraphsWasm !== 'undefined') {
    Module['instantiateWasm'] = (imports, receive) => {
        functionGraphsWasm
            .then((module) => WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module)))
            .catch(abort);
        return {};
    };
}
